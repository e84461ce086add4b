/*
 * Tests the trailer list dialog by driving `ChooseTrailer`, which builds a `TrailerListWindow` and
 * hands it to whatever runner `SetTrailerListRunner` installed. The fixture's runner shows the
 * window and lets each test's answer accept, reject or close it, and `ChooseTrailer` then returns
 * the chosen entry or nothing. The tests check the heading, rows and skin colours, the ways to
 * take a row or back out, the message shown when the first row has no address, and the saving and
 * restoring of the window's place. They also cover the pure `LayOut` rule and how resizing applies
 * it, remote arrow keys, the selected row's palette in every skin, and eliding of a long heading.
 */
#include "trailers/ui/trailerlistwindow.h"

#include "shell/placement.h"
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/windowplacement.h"
#include "skinnedrows.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"
#include "skins/ui/elidedlabel.h"
#include "testenvironment.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace trailerlist;

// Title pages in (address, text) order; `titles()` lists them by default, and tests pick row 1
// ("Aliens") so that taking the selected row can be told apart from taking the first.
const QList<ResultEntry> kPages = {
    {QStringLiteral("http://127.0.0.1/title/tt0078748/Trailers?1"), QStringLiteral("Alien")},
    {QStringLiteral("http://127.0.0.1/title/tt0090605/Trailers?2"), QStringLiteral("Aliens")},
    {QStringLiteral("http://127.0.0.1/title/tt0103644/Trailers?3"), QStringLiteral("Alien 3")},
};
// Player rows; `players()` always lists these two.
const QList<ResultEntry> kPlayers = {
    {QStringLiteral("127.0.0.1/player?clip=1"), QStringLiteral("WinMedia - Trailer 1")},
    {QStringLiteral("127.0.0.1/player?clip=2"), QStringLiteral("QuickTime - Trailer 2")},
};

// Looks up a named descendant of type T and records a non-fatal failure carrying the name when
// none is found; the pointer is returned as found.
template <typename T = QWidget>
T* child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}
QTreeWidget* list(QWidget& window) {
    return child<QTreeWidget>(window, "lstTitles");
}
// Sends `WindowActivate` synchronously, so the window's activation handling runs without waiting
// for the window system to make it active; tests use this to trigger the focus move and the
// restoring of the place.
void activate(QWidget& window) {
    QEvent activation(QEvent::WindowActivate);
    QApplication::sendEvent(&window, &activation);
}

class TrailerListTest : public TestEnvironment {
protected:
    // The settings key is created before the program folder and skin are prepared, and the skin is
    // chosen for a 1920x1080 screen; the owner is shown so the dialog has a visible parent.
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        PrepareProgramFolder(QStringLiteral(SHELVIO_RESOURCE_DIR));
        ChooseSkin(CurrentSkin(), QStringLiteral("Default - Blue"), QSize(1920, 1080));
        m_owner = std::make_unique<QWidget>();
        m_owner->resize(800, 600);
        m_owner->show();
    }
    void TearDown() override {
        // The runner is cleared first so nothing later runs through a lambda bound to this
        // fixture; the skin is reset so the next test starts from a default `SkinState`.
        SetTrailerListRunner({});
        m_owner.reset();
        CurrentSkin() = SkinState{};
        TestEnvironment::TearDown();
    }

    // Chooses from the window as `answer` answers it, the window shown first.
    std::optional<ResultEntry> choose(const TrailerListRequest& request,
                                      const std::function<void(TrailerListWindow&)>& answer) {
        // Reset on each call, so `m_runs` counts only this choice; 0 afterwards means
        // `ChooseTrailer` returned without ever running the window.
        m_runs = 0;
        SetTrailerListRunner([&](TrailerListWindow& window) {
            ++m_runs;
            window.show();
            answer(window);
        });
        return ChooseTrailer(request, m_owner.get());
    }
    // Fields in order: results, level, whether it came from the entry form, chosen title; titles
    // carry no chosen title.
    static TrailerListRequest titles(const QList<ResultEntry>& results = kPages) {
        return {results, TrailerListLevel::Titles, false, {}};
    }
    // The chosen title "Aliens" gives the heading "Trailers for Aliens".
    static TrailerListRequest players(bool fromEntryForm = false) {
        return {kPlayers, TrailerListLevel::Players, fromEntryForm, QStringLiteral("Aliens")};
    }

    std::unique_ptr<QWidget> m_owner;
    int m_runs = 0;
};

TEST_F(TrailerListTest, BothLevelsOpenOnTheirHeadingAndRowsInTheSkinsColours) {
    struct Case {
        const char* name;
        TrailerListRequest request;
        QString heading;
    };
    // The heading depends only on the level: Titles gives a fixed text, Players gives "Trailers
    // for " plus the chosen title, and coming from the entry form changes neither.
    const std::vector<Case> cases = {
        {"pages", titles(), QStringLiteral("DVD Titles found:")},
        {"players", players(), QStringLiteral("Trailers for Aliens")},
        {"players from the entry form", players(true), QStringLiteral("Trailers for Aliens")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ResultEntry> chosen = choose(c.request, [&](TrailerListWindow& w) {
            EXPECT_EQ(w.objectName(), QStringLiteral("frmFndTitle"));
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Trailer Search"));
            // Besides being modal and owned, the window must offer no minimise or maximise
            // buttons.
            EXPECT_TRUE(w.isModal());
            // A dialog of its owner keeps out of the task bar.
            EXPECT_EQ(w.parentWidget(), m_owner.get());
            EXPECT_FALSE(w.windowFlags() &
                         (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
            EXPECT_EQ(child<QLabel>(w, "lTitles")->text(), c.heading);
            EXPECT_EQ(child<QPushButton>(w, "cmdInsert")->text(), QStringLiteral("&Go"));
            EXPECT_EQ(child<QPushButton>(w, "cmdCancel")->text(), QStringLiteral("&Cancel"));

            QTreeWidget* rows = list(w);
            ASSERT_EQ(rows->columnCount(), 2);
            EXPECT_EQ(rows->headerItem()->text(0), QStringLiteral("URL"));
            EXPECT_EQ(rows->headerItem()->text(1), QStringLiteral("Title"));
            // Column 0 holds the address and stays hidden; the visible title column is 20 narrower
            // than the list, e.g. a 385-wide list gives 365.
            EXPECT_TRUE(rows->isColumnHidden(0));
            EXPECT_EQ(rows->header()->sectionSize(1), rows->width() - 20);
            ASSERT_EQ(rows->topLevelItemCount(), c.request.results.size());
            for (int row = 0; row < rows->topLevelItemCount(); ++row) {
                EXPECT_EQ(rows->topLevelItem(row)->text(0), c.request.results[row].address);
                EXPECT_EQ(rows->topLevelItem(row)->text(1), c.request.results[row].text);
            }
            // The first row is selected on opening, so Go works without a click.
            EXPECT_TRUE(rows->topLevelItem(0)->isSelected());

            const SkinState& skin = CurrentSkin();
            EXPECT_EQ(child<QLabel>(w, "lTitles")->palette().color(QPalette::WindowText),
                      SkinColorToQColor(skin.SkinHeadingColor));
            EXPECT_EQ(rows->palette().color(QPalette::Text), SkinColorToQColor(skin.SkinTextColor));
            EXPECT_EQ(rows->palette().color(QPalette::Base), SkinColorToQColor(skin.SkinBackColor));

            // Focus is put on Cancel first, so the check proves that activation moves it back to
            // the list.
            child(w, "cmdCancel")->setFocus();
            activate(w);
            EXPECT_EQ(w.focusWidget(), rows);
            w.reject();
        });
        // Every case rejects, so each run must return no entry.
        EXPECT_EQ(m_runs, 1);
        EXPECT_FALSE(chosen.has_value());
    }
    // Opening a list with an address in its first row never shows a message.
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(TrailerListTest, GoEnterAndDoubleClickTakeTheSelectedRow) {
    // Each way runs after row 1 is made current, and each must hide the window with `Accepted` and
    // return `kPages[1]`.
    const std::vector<std::pair<const char*, std::function<void(TrailerListWindow&)>>> ways = {
        {"Go", [](TrailerListWindow& w) { child<QPushButton>(w, "cmdInsert")->click(); }},
        {"double click",
         [](TrailerListWindow& w) {
             QTreeWidget* rows = list(w);
             // A single click first makes sure the clicked row is selected before the double click
             // lands at its centre.
             const QRect row = rows->visualItemRect(rows->currentItem());
             QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row.center());
             QTest::mouseDClick(rows->viewport(), Qt::LeftButton, {}, row.center());
         }},
        // Enter goes, whichever button might otherwise take it.
        {"Enter", [](TrailerListWindow& w) { QTest::keyClick(list(w), Qt::Key_Return); }},
        {"keypad Enter",
         [](TrailerListWindow& w) { QTest::keyClick(list(w), Qt::Key_Enter, Qt::KeypadModifier); }},
    };
    for (const auto& [way, go] : ways) {
        SCOPED_TRACE(way);
        const std::optional<ResultEntry> chosen = choose(titles(), [&](TrailerListWindow& w) {
            list(w)->setCurrentItem(list(w)->topLevelItem(1));
            go(w);
            EXPECT_FALSE(w.isVisible());
            EXPECT_EQ(w.result(), QDialog::Accepted);
        });
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->address, kPages[1].address);
        EXPECT_EQ(chosen->text, kPages[1].text);
    }
}

TEST_F(TrailerListTest, CancelClosingOrNoSelectionChooseNothing) {
    EXPECT_FALSE(choose(players(), [](TrailerListWindow& w) {
                     child<QPushButton>(w, "cmdCancel")->click();
                     EXPECT_FALSE(w.isVisible());
                 }).has_value());
    // Closing the window counts the same as Cancel.
    EXPECT_FALSE(choose(players(), [](TrailerListWindow& w) { w.close(); }).has_value());

    // Nothing selected: Go does nothing and the window stays.
    EXPECT_FALSE(choose(players(), [](TrailerListWindow& w) {
                     // With the selection cleared, neither Go nor Return closes the window, so the
                     // answer has to reject it itself to end the run.
                     list(w)->clearSelection();
                     child<QPushButton>(w, "cmdInsert")->click();
                     QTest::keyClick(list(w), Qt::Key_Return);
                     EXPECT_TRUE(w.isVisible());
                     w.reject();
                 }).has_value());
}

TEST_F(TrailerListTest, AListWithNothingToGoToIsNotShownAndSaysWhy) {
    const QString gone = QStringLiteral("Trailer is no longer available.");
    const QString notFound = QStringLiteral("Trailer could not be found.");
    // The first address here is two spaces, which counts as no address. Players from the main
    // window gives the "no longer available" message; every other case here gives "could not be
    // found".
    const QList<ResultEntry> blankFirst = {{QStringLiteral("  "), QStringLiteral("Alien")},
                                           kPages[1]};
    struct Case {
        const char* name;
        TrailerListRequest request;
        QString message;
    };
    const std::vector<Case> cases = {
        {"players of the main window", {blankFirst, TrailerListLevel::Players, false, {}}, gone},
        {"players of the entry form", {blankFirst, TrailerListLevel::Players, true, {}}, notFound},
        {"pages of the main window", {blankFirst, TrailerListLevel::Titles, false, {}}, notFound},
        {"pages of the entry form", {blankFirst, TrailerListLevel::Titles, true, {}}, notFound},
        {"no rows at all", {{}, TrailerListLevel::Players, false, {}}, gone},
        {"an empty address",
         {{{QString(), QString()}}, TrailerListLevel::Titles, false, {}},
         notFound},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        services().messages.clear();
        // The answer does nothing because it must never run: the window is not shown, and exactly
        // one information message is expected instead.
        EXPECT_FALSE(choose(c.request, [](TrailerListWindow&) {}).has_value());
        EXPECT_EQ(m_runs, 0);
        ASSERT_EQ(services().messages.size(), 1u);
        EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
        EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Trailer Search"));
        EXPECT_EQ(services().messages[0].text, c.message);
    }
    // The window's place stays as it was.
    EXPECT_EQ(ReadSetting(placement::TrailerResults.stateName()), QString());
    EXPECT_EQ(ReadSetting(placement::TrailerResults.widthName()), QString());

    // Only the first row counts: a later row without an address is listed.
    const QList<ResultEntry> blankLater = {kPages[0], {QString(), QStringLiteral("Gone")}};
    choose(titles(blankLater), [](TrailerListWindow& w) {
        EXPECT_EQ(list(w)->topLevelItemCount(), 2);
        w.reject();
    });
    EXPECT_EQ(m_runs, 1);
}

// Placement is kept in twips, converted with the owner's logical DPI, so expected values go
// through `PixelsToTwips` rather than being fixed numbers.
TEST_F(TrailerListTest, PlaceIsSavedOnCloseAndRestoredOnActivation) {
    const int dpiX = m_owner->logicalDpiX();
    const int dpiY = m_owner->logicalDpiY();
    choose(titles(), [](TrailerListWindow& w) {
        w.resize(500, 320);
        w.move(40, 50);
        child<QPushButton>(w, "cmdCancel")->click();
    });
    const PlacementFamily& family = placement::TrailerResults;
    // A window closed normally is saved with state "0".
    EXPECT_EQ(ReadSetting(family.stateName()), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(family.widthName()), QString::number(PixelsToTwips(500, dpiX)));
    EXPECT_EQ(ReadSetting(family.heightName()), QString::number(PixelsToTwips(320, dpiY)));
    EXPECT_EQ(ReadSetting(family.leftName()), QString::number(PixelsToTwips(40, dpiX)));
    EXPECT_EQ(ReadSetting(family.topName()), QString::number(PixelsToTwips(50, dpiY)));

    // On activation the next window takes back the saved place. Its size is compared after a round
    // trip through twips because the conversion can lose a pixel, while the position must come
    // back exactly.
    choose(players(), [&](TrailerListWindow& w) {
        activate(w);
        EXPECT_EQ(w.size(), QSize(TwipsToPixels(PixelsToTwips(500, dpiX), dpiX),
                                  TwipsToPixels(PixelsToTwips(320, dpiY), dpiY)));
        EXPECT_EQ(w.pos(), QPoint(40, 50));
        w.reject();
    });

    // A window that closed in another state opens where it opens.
    WriteSetting(family.stateName(), QStringLiteral("2"));
    choose(players(), [&](TrailerListWindow& w) {
        const QSize first = w.size();
        activate(w);
        EXPECT_EQ(w.size(), first);
        w.reject();
    });
}

TEST_F(TrailerListTest, LayoutRule) {
    struct Case {
        QSize inner;
        QPoint cancel, insert;
        std::optional<QRect> list;  // with the heading above it and the title column
    };
    // From these cases: cancel sits at (w-94, h-43), insert at (w-190, h-43), and the list at (7,
    // 25, w-15, h-70) with its height clamped at 0, but only while w > 111 and h > 36. For 112x300
    // that gives a 97x230 list with a 77-wide title column.
    const std::vector<Case> cases = {
        {{400, 300}, {306, 257}, {210, 257}, QRect(7, 25, 385, 230)},
        // The list moves only while the window is wider than 111 and higher than 36.
        {{112, 300}, {18, 257}, {-78, 257}, QRect(7, 25, 97, 230)},
        {{111, 300}, {17, 257}, {-79, 257}, std::nullopt},
        {{400, 37}, {306, -6}, {210, -6}, QRect(7, 25, 385, 0)},
        {{400, 36}, {306, -7}, {210, -7}, std::nullopt},
        {{0, 0}, {-94, -43}, {-190, -43}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inner.width() << "x" << c.inner.height());
        const Layout layout = LayOut(c.inner);
        // Both buttons keep the fixed `kButtonSize` whatever the inner size.
        EXPECT_EQ(layout.cancel, QRect(c.cancel, kButtonSize));
        EXPECT_EQ(layout.insert, QRect(c.insert, kButtonSize));
        ASSERT_EQ(layout.list.has_value(), c.list.has_value());
        if (!c.list) continue;
        EXPECT_EQ(layout.list->list, *c.list);
        // The heading sits above the list at y 6, 17 high, as wide as the list.
        EXPECT_EQ(layout.list->heading, QRect(7, 6, c.list->width(), 17));
        EXPECT_EQ(layout.list->titleWidth, c.list->width() - 20);
    }
}

TEST_F(TrailerListTest, ResizingMovesTheButtonsAlwaysAndTheListWhileThereIsRoom) {
    choose(titles(), [](TrailerListWindow& w) {
        w.resize(500, 320);
        // The rule works on the contents rectangle, so positions are offset by its top left rather
        // than the window's.
        QRect inner = w.contentsRect();
        QPoint origin = inner.topLeft();
        EXPECT_EQ(child(w, "cmdCancel")->pos(),
                  origin + QPoint(inner.width() - 94, inner.height() - 43));
        EXPECT_EQ(child(w, "cmdInsert")->pos(),
                  origin + QPoint(inner.width() - 190, inner.height() - 43));
        const QRect listPlace(origin + QPoint(7, 25),
                              QSize(inner.width() - 15, inner.height() - 70));
        EXPECT_EQ(list(w)->geometry(), listPlace);
        EXPECT_EQ(list(w)->header()->sectionSize(1), inner.width() - 15 - 20);

        const int titleWidth = list(w)->header()->sectionSize(1);
        EXPECT_EQ(titleWidth, inner.width() - 15 - 20);

        // Too narrow, then too low for the list: the buttons follow the corner, the list and
        // its column stay.
        const QSize frame = w.size() - inner.size();
        // 100 wide fails the width rule and 30 high fails the height rule; in both cases the list
        // keeps its 500x320 place and column width while the buttons still move.
        for (const QSize tooSmall : {QSize(100, 320), QSize(500, 30)}) {
            w.resize(frame + tooSmall);
            inner = w.contentsRect();
            EXPECT_EQ(inner.size(), tooSmall);
            EXPECT_EQ(child(w, "cmdCancel")->pos(),
                      inner.topLeft() + QPoint(tooSmall.width() - 94, tooSmall.height() - 43));
            EXPECT_EQ(list(w)->geometry(), listPlace);
            EXPECT_EQ(list(w)->header()->sectionSize(1), titleWidth);
        }
        w.reject();
    });
}

TEST_F(TrailerListTest, RemoteArrowsMoveTheFocusOutOfTheList) {
    // With the remote setting on, Right and Left in the list pass focus to another widget.
    WriteSetting(setting::Remote, QStringLiteral("1"));
    choose(players(), [](TrailerListWindow& w) {
        w.activateWindow();
        // Focus changes are only reported in an active window, so the test waits for real
        // activation here instead of using `activate`.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QTreeWidget* rows = list(w);
        for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
            rows->setFocus();
            QTest::keyClick(rows, key);
            EXPECT_NE(QApplication::focusWidget(), rows) << key;
        }
        // The setting is read when the key is pressed, not when the window opens; turning it off
        // mid-run makes Right stay in the list.
        WriteSetting(setting::Remote, QStringLiteral("0"));
        rows->setFocus();
        QTest::keyClick(rows, Qt::Key_Right);
        EXPECT_EQ(QApplication::focusWidget(), rows);
        w.reject();
    });
}

// The selected row reads in every skin that comes with the program.
TEST_F(TrailerListTest, TheSelectedRowReadsInEverySkin) {
    // The callable opens the window in the current skin, rejects it and returns the list's palette
    // for the helper to check.
    ExpectSelectedRowsReadInEverySkin([&] {
        QPalette palette;
        choose(titles(), [&](TrailerListWindow& w) {
            palette = list(w)->palette();
            w.reject();
        });
        return palette;
    });
}

}  // namespace

namespace {

// The heading is an `ElidedLabel`: `text()` keeps the whole heading, while `shownText()` ends in
// an ellipsis and the tooltip carries the full text only while it is cut.
TEST_F(TrailerListTest, ALongTitleInTheHeadingEndsInAnEllipsisWithTheWholeOfItAsTip) {
    TrailerListRequest request = players();
    request.chosenTitle = QStringLiteral(
        "The Lord of the Rings: The Return of the King (Special Extended Edition, 4 Discs)");
    const QString heading = QStringLiteral("Trailers for ") + request.chosenTitle;
    choose(request, [&](TrailerListWindow& w) {
        auto* label = child<ElidedLabel>(w, "lTitles");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), heading);
        EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026)));
        EXPECT_EQ(label->toolTip(), heading);
        // Wide enough, the whole heading shows and needs no tip.
        w.resize(2000, w.height());
        EXPECT_EQ(label->shownText(), heading);
        EXPECT_TRUE(label->toolTip().isEmpty());
        w.reject();
    });
}

}  // namespace
