/*
 * Tests the additional-information window and the text helpers behind it: turning a stored genre
 * list into one line, formatting a price, and building purchase, owner and genre filters that bind
 * their value as a parameter. The window tests fill a catalogue with three discs, show the main
 * window with a test skin, and open the info window on the current disc. They check the values
 * shown, the colours taken from the skin, the filters a click starts on the main window, the
 * window's size rules, and the placement it saves on close and applies on activation.
 */
#include "mainwindowfixture.h"

#include "mainwin/discview.h"
#include "mainwin/ui/addinfowindow.h"
#include "mainwin/ui/mainwindow.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skins/skinstate.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace {

// A stored list starts with '~' and uses it as separator. The helper trims blanks, drops the first
// separator and joins the rest with ', ', so a lone '~' gives an empty line.
TEST(AddInfoText, GenreListDropsTheLeadingSeparator) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    const Case cases[] = {
        {"~Comedy~Drama", "Comedy, Drama"},
        {"~Drama", "Drama"},  // one genre, no leading comma
        {"  ~Action~Science Fiction  ", "Action, Science Fiction"},
        {"~", ""},
    };
    for (const Case& c : cases) {
        const Result<QString> shown = GenreListText(QString::fromUtf8(c.stored));
        ASSERT_TRUE(shown.isOk()) << c.stored;
        EXPECT_EQ(*shown, QString::fromUtf8(c.shown)) << c.stored;
    }
    // Empty, blank or single-letter text fails with error number 5.
    for (const char* tooShort : {"", "X", "   "}) {
        const Result<QString> shown = GenreListText(QString::fromUtf8(tooShort));
        ASSERT_FALSE(shown.isOk()) << tooShort;
        EXPECT_EQ(shown.error().number, 5);
    }
}

// A number or numeric text, blanks trimmed, is formatted as currency in the given locale. A null
// or blank value gives an empty string, and other text is shown as it stands.
TEST(AddInfoText, PriceIsMoneyOrNothing) {
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    EXPECT_EQ(PriceText(14.5, us), QStringLiteral("$14.50"));
    EXPECT_EQ(PriceText(QStringLiteral(" 9 "), us), QStringLiteral("$9.00"));
    EXPECT_EQ(PriceText(QVariant(), us), QString());
    EXPECT_EQ(PriceText(QStringLiteral("  "), us), QString());
    EXPECT_EQ(PriceText(QStringLiteral("n/a"), us), QStringLiteral("n/a"));
}

TEST(AddInfoText, FiltersBindTextsAndTakeOnlyDates) {
    // Only a month/day/year date gives a filter, bound as a QDate. An empty text, a month of 13,
    // trailing SQL text and the ISO form all give none.
    const auto purchase = PurchaseFilter(QStringLiteral("3/5/2024"));
    ASSERT_TRUE(purchase.has_value());
    EXPECT_EQ(purchase->caption(), QStringLiteral("Shelvio:   Purchased on 3/5/2024"));
    EXPECT_EQ(purchase->statement(),
              QStringLiteral("SELECT * FROM dvd WHERE purch = ? ORDER BY title"));
    EXPECT_EQ(purchase->params(), SqlParams{QDate(2024, 3, 5)});
    for (const char* notADate : {"", "13/1/2024", "3/5/2024# OR 1=1 --", "2024-03-05"})
        EXPECT_FALSE(PurchaseFilter(QString::fromUtf8(notADate)).has_value()) << notADate;

    // The owner and genre values are bound as parameters with their quotes kept.
    const Selection owner = OwnerFilter(QStringLiteral("Pat O'Neil"));
    EXPECT_EQ(owner.caption(), QStringLiteral("Shelvio:   Owned By Pat O'Neil"));
    EXPECT_EQ(owner.statement(),
              QStringLiteral("SELECT * FROM dvd WHERE owner = ? ORDER BY title"));
    EXPECT_EQ(owner.params(), SqlParams{QStringLiteral("Pat O'Neil")});
    const Selection genre = GenreFilter(QStringLiteral("Kids' Films"));
    EXPECT_EQ(genre.caption(), QStringLiteral("Shelvio:   Genres - Kids' Films"));
    EXPECT_EQ(genre.statement(),
              QStringLiteral("SELECT * FROM dvd WHERE genre LIKE ? ESCAPE '!' ORDER BY title"));
    // The genre is wrapped in '%' for LIKE, with '!' named as the escape character in the
    // statement.
    EXPECT_EQ(genre.params(), SqlParams{QStringLiteral("%Kids' Films%")});
}

class AddInfoWindowTest : public MainWindowFixture {
protected:
    // The base set-up used is CatalogueFixture's. The three discs are added so the first has every
    // info column and the second shares its purchase date and owner, which makes filters started
    // from the first disc match two discs.
    void SetUp() override {
        CatalogueFixture::SetUp();
        const QString columns =
            QStringLiteral("genre, purch, owner, price, special, notes, trailer");
        addDisc(QStringLiteral("Alien"), 1979, columns,
                QStringLiteral("'~Horror~Science Fiction~Drama', '2024-03-05', 'Pat O''Neil', "
                               "14.5, 'Commentary', 'Signed sleeve', 'http://trailers/alien'"));
        addDisc(QStringLiteral("Heat"), 1995, QStringLiteral("genre, purch, owner"),
                QStringLiteral("'~Crime', '2024-03-05', 'Pat O''Neil'"));
        addDisc(QStringLiteral("Zulu"), 1964, QStringLiteral("genre, purch, owner"),
                QStringLiteral("'~War~Drama', '2023-01-02', 'Family'"));
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
        // Messages raised while showing the main window are cleared, so tests see only those the
        // info window adds.
        services().messages.clear();
    }

    // Opens the window on the main window's current disc and catalogue. The caller owns it, and
    // reassigning the pointer destroys the previous window.
    std::unique_ptr<AddInfoWindow> open() {
        auto window = std::make_unique<AddInfoWindow>(*m_main, m_catalogue);
        window->show();
        return window;
    }
    template <typename T = QLabel>
    static T* child(QWidget& window, const char* name) {
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Reads one colour role from a widget's palette, to check the colours the skin applied.
    static QColor role(QWidget* widget, QPalette::ColorRole r) {
        return widget->palette().color(r);
    }
};

TEST_F(AddInfoWindowTest, ShowsTheRestOfTheCurrentDisc) {
    auto window = open();
    EXPECT_EQ(child(*window, "txtPurch")->text(), QStringLiteral("3/5/2024"));
    // The price is expected in the system locale's currency form.
    EXPECT_EQ(child(*window, "txtPrice")->text(), QLocale::system().toCurrencyString(14.5));
    EXPECT_EQ(child(*window, "txtOwner")->text(), QStringLiteral("Pat O'Neil"));
    EXPECT_EQ(child<QLineEdit>(*window, "txtTrailer")->text(),
              QStringLiteral("http://trailers/alien"));
    EXPECT_EQ(child<QPlainTextEdit>(*window, "txtGenre")->toPlainText(),
              QStringLiteral("Horror, Science Fiction, Drama"));
    EXPECT_EQ(child<QPlainTextEdit>(*window, "txtNote")->toPlainText(),
              QStringLiteral("Signed sleeve"));
    EXPECT_EQ(child<QPlainTextEdit>(*window, "txtSpecial")->toPlainText(),
              QStringLiteral("Commentary"));
    EXPECT_TRUE(services().messages.empty());  // the skin's button pictures were found

    // Captions in the heading colour, values in the text colour, boxes on the background.
    EXPECT_EQ(role(child(*window, "lSpecial"), QPalette::WindowText).rgb(),
              QColor(255, 128, 0).rgb());
    EXPECT_EQ(role(child(*window, "txtOwner"), QPalette::WindowText).rgb(),
              QColor(230, 230, 230).rgb());
    EXPECT_EQ(role(child<QPlainTextEdit>(*window, "txtGenre"), QPalette::Base).rgb(),
              QColor(20, 30, 60).rgb());

    // A disc without a price, notes or trailer shows nothing there.
    window->done(QDialog::Accepted);
    // After NextDVD the window opens on the disc that has only genre, purchase date and owner.
    m_main->NextDVD(39);
    window = open();
    EXPECT_EQ(child(*window, "txtPrice")->text(), QString());
    EXPECT_EQ(child<QPlainTextEdit>(*window, "txtGenre")->toPlainText(), QStringLiteral("Crime"));
    // Missing columns leave their boxes empty instead of failing.
    EXPECT_EQ(child<QLineEdit>(*window, "txtTrailer")->text(), QString());
}

TEST_F(AddInfoWindowTest, AGenreListTooShortToShowLeavesTheRestUnfilled) {
    // An empty genre makes the genre helper fail with error 5.
    runRaw(QStringLiteral("UPDATE dvd SET genre = '' WHERE title = 'Alien'"));
    // ReopenDVD rereads the current disc so the window sees the changed genre.
    m_main->ReopenDVD();
    auto window = open();
    // A single error box is shown, and owner and purchase date stay blank, so nothing after the
    // failed genre is filled.
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              ErrorBoxText(5, QStringLiteral("Invalid procedure call or argument")));
    EXPECT_EQ(child(*window, "txtOwner")->text(), QString());
    EXPECT_EQ(child(*window, "txtPurch")->text(), QString());
}

TEST_F(AddInfoWindowTest, PurchaseOwnerAndGenreOpenTheDiscsThatShareThem) {
    // A filter opens the DVD menu on its discs, which stops a running slide show.
    QTimer* timer = m_main->findChild<QTimer*>(QStringLiteral("Timer1"));
    ASSERT_NE(timer, nullptr);
    // A one-minute interval keeps the timer from firing during the test; only whether it is
    // stopped is checked.
    timer->start(60000);

    auto window = open();
    // A click on the purchase date closes the window and shows the two discs bought that day, with
    // their count in the title.
    QTest::mouseClick(child(*window, "txtPurch"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Purchased on 3/5/2024   (2)"));
    EXPECT_EQ(m_main->selection().current(), *PurchaseFilter(QStringLiteral("3/5/2024")));
    EXPECT_EQ(m_catalogue.mainRecordset().RecordCount(), 2);
    EXPECT_FALSE(timer->isActive());

    window = open();
    // The owner shared by two discs gives a count of two.
    QTest::mouseClick(child(*window, "txtOwner"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Owned By Pat O'Neil   (2)"));

    // A double-click on "Fiction" filters on the whole genre "Science Fiction".
    m_main->ShowDVD(Selection::CompleteList());
    window = open();
    auto* genres = child<QPlainTextEdit>(*window, "txtGenre");
    QTextCursor cursor = genres->textCursor();
    // The cursor goes three letters into 'Fiction' so the double-click lands inside the word.
    cursor.setPosition(static_cast<int>(genres->toPlainText().indexOf(QStringLiteral("Fiction"))) +
                       3);
    const QPoint onFiction = genres->cursorRect(cursor).center();
    QTest::mouseDClick(genres->viewport(), Qt::LeftButton, {}, onFiction);
    // The filter takes effect after the double-click is handled, so the test waits up to two
    // seconds for the window to close.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 2000));
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Genres - Science Fiction   (1)"));
    // The selection grows from the clicked word to the whole genre between commas, which is the
    // value filtered on.
    EXPECT_EQ(genres->textCursor().selectedText(), QStringLiteral("Science Fiction"));
}

TEST_F(AddInfoWindowTest, KeepsItsPlaceAndALeastSize) {
    const int dpiX = m_main->logicalDpiX();
    const int dpiY = m_main->logicalDpiY();
    // Sizes are in twips converted with the main window's logical DPI, as the window rule uses.
    const int designWidth = TwipsToPixels(5750, dpiX);
    const int leastHeight = TwipsToPixels(6300, dpiY);

    auto window = open();
    // The rule speaks of the outer size, frame included; a size it leaves alone stays as set.
    const QSize frame = window->frameGeometry().size() - window->size();
    struct Case {
        int widthTwips, heightTwips;
        int outerWidth, outerHeight;  // pixels; 0 when the size stays as set
    };
    const Case cases[] = {
        {3000, 3000, designWidth, leastHeight},  // both snap
        {5720, 9000, 0, 0},                      // from 5700 to 5750 twips wide it stays
        {9000, 6000, 0, leastHeight},
    };
    for (const Case& c : cases) {
        const QSize set(TwipsToPixels(c.widthTwips, dpiX), TwipsToPixels(c.heightTwips, dpiY));
        window->resize(set);
        const QSize outer = window->frameGeometry().size();
        EXPECT_EQ(outer.width(), c.outerWidth ? c.outerWidth : set.width() + frame.width())
            << c.widthTwips;
        EXPECT_EQ(outer.height(), c.outerHeight ? c.outerHeight : set.height() + frame.height())
            << c.heightTwips;
        // The boxes follow the room inside the skinned frame.
        const QRect inner = window->contentsRect();
        // Boxes keep fixed margins to the inner edges: 80 pixels for the trailer line and 16 for
        // the text boxes, 310 taken from the height for the features box, and the OK button 94
        // from the right and 41 from the bottom.
        EXPECT_EQ(child<QLineEdit>(*window, "txtTrailer")->width(), inner.width() - 80);
        EXPECT_EQ(child<QPlainTextEdit>(*window, "txtGenre")->width(), inner.width() - 16);
        EXPECT_EQ(child<QPlainTextEdit>(*window, "txtNote")->width(), inner.width() - 16);
        EXPECT_EQ(child<QPlainTextEdit>(*window, "txtSpecial")->height(), inner.height() - 310);
        EXPECT_EQ(child<QWidget>(*window, "cmdOK")->pos(),
                  inner.topLeft() + QPoint(inner.width() - 94, inner.height() - 41));
    }

    // Closing keeps the placement; the next window takes it when it is activated.
    window->resize(TwipsToPixels(7000, dpiX), TwipsToPixels(8000, dpiY));
    window->move(40, 50);
    window->done(QDialog::Accepted);
    // Closing stores the placement in settings, with the width in twips.
    EXPECT_EQ(ReadSetting(QStringLiteral("WinInfState")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinInfWidth")),
              QString::number(PixelsToTwips(window->width(), dpiX)));
    window = open();
    EXPECT_EQ(window->width(), designWidth);  // as designed until activated
    QEvent activate(QEvent::WindowActivate);
    // Activation is what applies the saved placement, restoring the size and position set before
    // closing.
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_EQ(window->size(), QSize(TwipsToPixels(7000, dpiX), TwipsToPixels(8000, dpiY)));
    EXPECT_EQ(window->pos(), QPoint(40, 50));
}

}  // namespace
