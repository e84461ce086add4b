#include "mainwindowfixture.h"

#include "search/ui/searchwindow.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <memory>

namespace {

class SearchWindowTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Quotes are doubled inside the SQL literals. The genre is stored with blanks around it so
        // the window's trimming and its ordering by stored name can be checked.
        runRaw(
            QStringLiteral("INSERT INTO owner (owner) VALUES ('Pat O''Neil');"
                           "INSERT INTO genre (genre) VALUES ('  Kids'' Films ');"));
        const QString columns = QStringLiteral("owner, rating, genre, star5");
        // Each value list follows the order of the columns named above: owner, rating, genre,
        // star5. Genres are stored as a list with '~' before each name.
        addDisc(QStringLiteral("Alien"), 1979, columns,
                QStringLiteral("'Family', 'R', '~Horror~Science Fiction', 4"));
        addDisc(QStringLiteral("Psycho"), 1960, columns,
                QStringLiteral("'Pat O''Neil', 'NR', '~Horror~Kids'' Films', 5"));
        addDisc(QStringLiteral("Heat"), 1995, columns,
                QStringLiteral("'Family', 'R', '~Crime~Drama', 3"));
        addDisc(QStringLiteral("100% Wolf"), 2020, columns,
                QStringLiteral("'Pat O''Neil', 'PG', '~Animation~Kids'' Films', 3"));
        addDisc(QStringLiteral("1000 Wolves"), 2021, columns,
                QStringLiteral("'Family', 'PG', '~Animation', 2"));
        // With a NULL title, this disc is found by neither Like nor Not Like on titles.
        runRaw(
            QStringLiteral("INSERT INTO dvd (title, year, owner) VALUES (NULL, 2001, 'Family')"));
        UseTestSkin();
        MainWindow::Dialogs dialogs = StandInDialogs();
        // Counting calls shows whether a search opened the DVD menu; the thumbnail view must not
        // open it.
        dialogs.dvdMenu = [this] { ++m_menusShown; };
        ASSERT_NO_FATAL_FAILURE(showMainWindow(dialogs));
    }

    std::unique_ptr<SearchWindow> openWindow() {
        auto window = std::make_unique<SearchWindow>(*m_main, m_catalogue);
        window->show();
        return window;
    }
    template <typename T>
    static T* control(const SearchWindow& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QCheckBox* box(const SearchWindow& window, const char* name) {
        return control<QCheckBox>(window, name);
    }
    // The names of the ticked criterion boxes, "All DVDs" included.
    static QStringList ticked(const SearchWindow& window) {
        QStringList names;
        for (const char* name : {"oAll", "oOut", "oBestPic", "oTrail", "oOwner", "oYear", "oDate",
                                 "oRate", "oStar", "oGenre", "oString"})
            if (box(window, name)->isChecked()) names << QString::fromLatin1(name);
        return names;
    }
    void clickOK(SearchWindow& window) { control<QPushButton>(window, "cmdOK")->click(); }

    int m_menusShown = 0;
};

// The window size comes from 7900 by 7800 twips at the window's own DPI. The year fields start at
// last year and this year, the dates cover the last 14 days, and the up-down runs from 1910 to
// 3000.
TEST_F(SearchWindowTest, OpensOnTheDefaultsWithOnlyAllDvdsTicked) {
    const auto window = openWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("frmSearch"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Search DVDs"));
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(7900, window->logicalDpiX()),
                                    TwipsToPixels(7800, window->logicalDpiY())));
    const std::pair<const char*, const char*> captions[] = {
        {"oAll", "All DVDs  (Remove Filter)"},
        {"oOut", "Checked Out"},
        {"oBestPic", "Best Picture"},
        {"oTrail", "DVDs                   Trailers"},
        {"oOwner", "Owner:"},
        {"oYear", "Year:"},
        {"oDate", "Purchase Date:"},
        {"oRate", "MPAA Rating:"},
        {"oStar", "Star Rating:"},
        {"oGenre", "Genre:"},
        {"oString", "By:"},
        {"kG", "G"},
        {"kPG", "PG"},
        {"kPG13", "PG-13"},
        {"kR", "R"},
        {"kNC", "NC17"},
        {"kNR", "NR"},
        {"kOther", "Other"},
        {"k0", "0"},
        {"k5", "5"},
        {"cmdOK", "&OK"},
        {"cmdCancel", "&Cancel"}};
    for (const auto& [name, caption] : captions) {
        // The guard skips the caption check when the control is missing, because that failure is
        // already recorded.
        if (auto* button = control<QAbstractButton>(*window, name)) {
            EXPECT_EQ(button->text(), QString::fromLatin1(caption)) << name;
        }
    }
    EXPECT_EQ(control<QLabel>(*window, "lSort")->text(), QStringLiteral("Sort By:"));
    EXPECT_EQ(control<QLabel>(*window, "lSort2")->text(), QStringLiteral("Then By:"));
    for (const char* frame : {"fYear", "fDate", "fGenre", "fString"})
        control<QFrame>(*window, frame);

    EXPECT_EQ(ticked(*window), QStringList{QStringLiteral("oAll")});
    for (const char* rating :
         {"kG", "kPG", "kPG13", "kR", "kNC", "kNR", "kOther", "k0", "k1", "k2", "k3", "k4", "k5"})
        EXPECT_FALSE(box(*window, rating)->isChecked()) << rating;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(control<QComboBox>(*window, "cWith")->currentText(), QStringLiteral("with"));
    EXPECT_EQ(control<QLineEdit>(*window, "txtFrom")->text(), QString::number(today.year() - 1));
    EXPECT_EQ(control<QLineEdit>(*window, "txtTo")->text(), QString::number(today.year()));
    EXPECT_EQ(control<QDateEdit>(*window, "DTFrom")->date(), today.addDays(-14));
    EXPECT_EQ(control<QDateEdit>(*window, "DTTo")->date(), today);
    EXPECT_EQ(control<QLineEdit>(*window, "tOther")->text(), QString());
    EXPECT_EQ(control<QComboBox>(*window, "cbText")->currentText(),
              QStringLiteral("Actor/Actress"));
    EXPECT_EQ(control<QComboBox>(*window, "cbLike")->currentText(), QStringLiteral("Like"));
    EXPECT_EQ(control<QLineEdit>(*window, "txtSrch")->text(), QString());
    EXPECT_EQ(control<QComboBox>(*window, "cbSort")->currentText(), QStringLiteral("Title"));
    EXPECT_EQ(control<QComboBox>(*window, "cbSort2")->currentText(), QString());
    auto* upDown = control<QSpinBox>(*window, "uFrom");
    EXPECT_EQ(upDown->minimum(), 1910);
    EXPECT_EQ(upDown->maximum(), 3000);

    // The genres in the order of their stored names (leading blanks first), trimmed, each
    // with a box of its own and none ticked.
    auto* genres = control<QListWidget>(*window, "lGenre");
    ASSERT_GT(genres->count(), 2);
    // The stored name with a leading blank sorts first, yet it is shown trimmed, so it comes
    // before the other genres.
    EXPECT_EQ(genres->item(0)->text(), QStringLiteral("Kids' Films"));
    EXPECT_EQ(genres->item(1)->text(), QStringLiteral("Academy Award: Best Actor"));
    for (int i = 0; i < genres->count(); ++i)
        EXPECT_EQ(genres->item(i)->checkState(), Qt::Unchecked) << i;
    EXPECT_EQ(control<QComboBox>(*window, "cbOwner")->count(), 2);

    // Every way of closing keeps the placement.
    window->reject();
    EXPECT_EQ(ReadSetting(QStringLiteral("WinSrchState")), QStringLiteral("0"));
    EXPECT_FALSE(ReadSetting(QStringLiteral("WinSrchTop")).isEmpty());
    EXPECT_FALSE(ReadSetting(QStringLiteral("WinSrchLeft")).isEmpty());
}

// An empty DefOwner setting is replaced by the first owner in the list, here Family, and written
// back. A stored owner is kept as it is.
TEST_F(SearchWindowTest, AnEmptyDefaultOwnerBecomesTheFirstOwner) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    for (const Case& c : {Case{"", "Family"}, Case{"Pat O'Neil", "Pat O'Neil"}}) {
        WriteSetting(setting::DefOwner, QString::fromUtf8(c.stored));
        const auto window = openWindow();
        EXPECT_EQ(ReadSetting(setting::DefOwner), QString::fromUtf8(c.shown));
        EXPECT_EQ(control<QComboBox>(*window, "cbOwner")->currentText(),
                  QString::fromUtf8(c.shown));
    }
}

// Each row starts with only "All DVDs" ticked, and using the input must tick its own criterion and
// untick "All DVDs". The second kOther click unticks the box but still ticks oRate, and just
// clicking into the search text ticks oString.
TEST_F(SearchWindowTest, UsingAnInputTicksItsCriterionAndLeavesAllDvds) {
    const auto window = openWindow();
    auto* genres = control<QListWidget>(*window, "lGenre");
    struct Case {
        const char* criterion;
        std::function<void()> use;
    };
    const Case cases[] = {
        {"oTrail", [&] { QTest::keyClick(control<QComboBox>(*window, "cWith"), Qt::Key_Down); }},
        {"oOwner", [&] { QTest::keyClick(control<QComboBox>(*window, "cbOwner"), Qt::Key_Down); }},
        {"oYear",
         [&] { QTest::keyClicks(control<QLineEdit>(*window, "txtTo"), QStringLiteral("1")); }},
        {"oYear", [&] { control<QSpinBox>(*window, "uFrom")->stepUp(); }},
        {"oDate",
         [&] { control<QDateEdit>(*window, "DTTo")->setDate(QDate::currentDate().addDays(-1)); }},
        {"oRate", [&] { box(*window, "kOther")->click(); }},
        {"oRate", [&] { box(*window, "kOther")->click(); }},  // unticking counts too
        {"oStar", [&] { box(*window, "k3")->click(); }},
        {"oGenre",
         [&] {
             const QRect item = genres->visualItemRect(genres->item(1));
             QTest::mouseClick(genres->viewport(), Qt::LeftButton, {}, item.center());
         }},
        {"oString", [&] { QTest::keyClick(control<QComboBox>(*window, "cbLike"), Qt::Key_Down); }},
        {"oString", [&] { QTest::keyClick(control<QComboBox>(*window, "cbText"), Qt::Key_Down); }},
        {"oString",
         [&] { QTest::mouseClick(control<QLineEdit>(*window, "txtSrch"), Qt::LeftButton); }},
        {"oOut", [&] { box(*window, "oOut")->click(); }},
    };
    for (const Case& c : cases) {
        // The previous row left "All DVDs" off; clicking it clears every criterion box again
        // before the next row.
        if (!box(*window, "oAll")->isChecked()) box(*window, "oAll")->click();  // back to it alone
        ASSERT_EQ(ticked(*window), QStringList{QStringLiteral("oAll")}) << c.criterion;
        c.use();
        EXPECT_EQ(ticked(*window), QStringList{QString::fromLatin1(c.criterion)}) << c.criterion;
    }
    // Unticking a criterion box leaves "All DVDs" off as well.
    box(*window, "oOut")->click();
    EXPECT_TRUE(ticked(*window).isEmpty());
}

// Ticking Best Picture switches Sort By to Year. Ticking "All DVDs" unticks the criterion boxes
// but keeps what was typed or chosen in the inputs.
TEST_F(SearchWindowTest, AllDvdsUnticksEveryCriterionAndBestPictureSortsByYear) {
    const auto window = openWindow();
    for (const char* name : {"oBestPic", "oOut", "oStar", "oString"}) box(*window, name)->click();
    EXPECT_EQ(control<QComboBox>(*window, "cbSort")->currentText(), QStringLiteral("Year"));
    box(*window, "k2")->click();
    control<QLineEdit>(*window, "txtSrch")->setText(QStringLiteral("kept"));
    box(*window, "oAll")->click();
    EXPECT_EQ(ticked(*window), QStringList{QStringLiteral("oAll")});
    // The inputs keep their values.
    EXPECT_TRUE(box(*window, "k2")->isChecked());
    EXPECT_EQ(control<QLineEdit>(*window, "txtSrch")->text(), QStringLiteral("kept"));
    // Unticking "All DVDs" changes nothing else.
    box(*window, "oAll")->click();
    EXPECT_TRUE(ticked(*window).isEmpty());
}

// The typed 1950 is ignored: the up-down starts at last year, so stepUp writes this year and two
// stepDown calls give the year before last. txtTo stays untouched.
TEST_F(SearchWindowTest, UpDownsContinueFromTheirOwnValue) {
    const auto window = openWindow();
    auto* from = control<QLineEdit>(*window, "txtFrom");
    auto* upDown = control<QSpinBox>(*window, "uFrom");
    const int year = QDate::currentDate().year();
    from->setText(QStringLiteral("1950"));
    upDown->stepUp();
    EXPECT_EQ(from->text(), QString::number(year));
    upDown->stepDown();
    upDown->stepDown();
    EXPECT_EQ(from->text(), QString::number(year - 2));
    EXPECT_EQ(control<QLineEdit>(*window, "txtTo")->text(), QString::number(year));
}

// The owner with the quote and the Kids' Films genre match Psycho and 100% Wolf, hence the (2).
// Sorted by year, Psycho (1960) comes first and is shown. OK hides the window, opens the menu once
// and saves the placement.
TEST_F(SearchWindowTest, SearchOpensTheSelectionInTheMainWindowAndItsMenu) {
    auto window = openWindow();
    auto* owner = control<QComboBox>(*window, "cbOwner");
    owner->setCurrentText(QStringLiteral("Pat O'Neil"));
    box(*window, "oOwner")->click();
    auto* genres = control<QListWidget>(*window, "lGenre");
    genres->findItems(QStringLiteral("Kids' Films"), Qt::MatchExactly)
        .first()
        ->setCheckState(Qt::Checked);
    control<QComboBox>(*window, "cbSort")->setCurrentText(QStringLiteral("Year"));
    EXPECT_EQ(ticked(*window), QStringList({QStringLiteral("oOwner"), QStringLiteral("oGenre")}));
    clickOK(*window);
    EXPECT_TRUE(services().messages.empty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Multiple Criteria   (2)"));
    // The names picked are bound to the statement, which txtSQL shows.
    const Selection& shown = m_main->selection().current();
    EXPECT_EQ(m_main->findChild<QLineEdit*>(QStringLiteral("txtSQL"))->text(),
              QStringLiteral("SELECT * FROM dvd WHERE id > 0  AND owner = ? AND "
                             "(genre LIKE ? ESCAPE '!') ORDER BY year"));
    EXPECT_EQ(shown.params(),
              (SqlParams{QStringLiteral("Pat O'Neil"), QStringLiteral("%~Kids' Films%")}));
    EXPECT_EQ(m_main->findChild<QLabel*>(QStringLiteral("title"))->text(),
              QStringLiteral("Psycho"));
    EXPECT_EQ(m_menusShown, 1);
    EXPECT_EQ(ReadSetting(QStringLiteral("WinSrchState")), QStringLiteral("0"));

    // In the thumbnail view the page is filled from the new selection, without the menu.
    m_main->ShowThumbView();
    window = openWindow();
    control<QLineEdit>(*window, "txtSrch")->setText(QStringLiteral("100%"));
    control<QComboBox>(*window, "cbText")->setCurrentText(QStringLiteral("Title"));
    box(*window, "oString")->click();
    clickOK(*window);
    EXPECT_TRUE(services().messages.empty());
    EXPECT_TRUE(m_main->isThumbView());
    EXPECT_EQ(m_main->windowTitle(),
              QStringLiteral("Shelvio:   Search for '100%' in Title   (1)"));  // not 1000 Wolves
    EXPECT_EQ(m_menusShown, 1);
}

// Each case opens a new window, and the main title shows the caption with the number of discs
// found.
TEST_F(SearchWindowTest, NotLikeFindsTitlesWithoutTheLetterAndNeverUntitledDiscs) {
    struct Case {
        const char* likeMode;
        const char* caption;
    };
    // "a" is in Alien and Heat; Psycho, 100% Wolf and 1000 Wolves lack it. The disc without
    // a title is found by neither.
    for (const Case& c : {Case{"Not Like", "Shelvio:   Search for 'a' not in Title   (3)"},
                          Case{"Like", "Shelvio:   Search for 'a' in Title   (2)"}}) {
        const auto window = openWindow();
        control<QComboBox>(*window, "cbText")->setCurrentText(QStringLiteral("Title"));
        control<QComboBox>(*window, "cbLike")->setCurrentText(QString::fromLatin1(c.likeMode));
        control<QLineEdit>(*window, "txtSrch")->setText(QStringLiteral("a"));
        box(*window, "oString")->click();
        clickOK(*window);
        EXPECT_EQ(m_main->windowTitle(), QString::fromLatin1(c.caption)) << c.likeMode;
    }
}

// The text "SELECT * ORDER BY" is a valid search that finds nothing, so an information message
// appears. Adding a bad year gives the Info refusal, because the year is checked before the blank
// text. With the year fixed, the blank text is refused and focus moves to txtSrch. The window
// stays open, the main title is unchanged, and the menu is never shown.
TEST_F(SearchWindowTest, RefusedOrEmptySearchesKeepTheWindowOpenAndTheSelection) {
    const QString before = m_main->windowTitle();
    const auto window = openWindow();
    auto* text = control<QLineEdit>(*window, "txtSrch");
    text->setText(QStringLiteral("SELECT * ORDER BY"));
    box(*window, "oString")->click();
    clickOK(*window);
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Search"));
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("There were no DVDs found matching the criteria you specified."));

    text->setText(QStringLiteral("  "));
    box(*window, "oYear")->click();
    control<QLineEdit>(*window, "txtFrom")->setText(QStringLiteral("19x9"));
    clickOK(*window);
    ASSERT_EQ(services().messages.size(), 2u);
    EXPECT_EQ(services().messages[1].title, QStringLiteral("Shelvio Info"));

    control<QLineEdit>(*window, "txtFrom")->setText(QStringLiteral("1960"));
    clickOK(*window);
    ASSERT_EQ(services().messages.size(), 3u);
    EXPECT_EQ(services().messages[2].title, QStringLiteral("Shelvio Search"));
    EXPECT_EQ(services().messages[2].text, QStringLiteral("Please enter search criteria."));
    EXPECT_EQ(window->focusWidget(), text);

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(m_main->windowTitle(), before);
    EXPECT_EQ(m_menusShown, 0);
}

}  // namespace
