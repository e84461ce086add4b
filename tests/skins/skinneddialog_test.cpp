/*
 * Tests the skinned dialog base through TinyDialog, a minimal subclass whose constructor builds
 * four controls and then calls skin() last so the loaded skin's colours and button pictures reach
 * all of them. The fixture fills the global CurrentSkin with known colours and pictures and points
 * it at an on-disk skin "Night", so each check compares against those values; TearDown clears it
 * again. Further tests cover skinned message boxes, saving and restoring the placement in twips,
 * the least-height size rule and remote-control keys.
 */
#include "skins/ui/skinneddialog.h"

#include "shell/settingnames.h"
#include "shell/settings.h"
#include "shell/ui/widgetservices.h"
#include "shell/ui/windowplacement.h"
#include "skinfixture.h"
#include "skins/colorfile.h"
#include "skins/ui/dialogskin.h"
#include "skins/ui/skinnedbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Settings for this family are stored under keys starting "WinTiny", such as WinTinyWidth.
constexpr PlacementFamily kTinyPlacement{QLatin1StringView("WinTiny"), true};
constexpr int kLeastHeight = 200;  // outer pixels

// The least a window made on the base gives: a list, a text box, a check box and a
// button in tab order, its placement, a least height and the focus on the text box.
class TinyDialog final : public SkinnedDialog {
public:
    // The controls must exist before skin() runs, since it restyles the children and is handed the
    // buttons that get pictures; the close-only frame leaves out minimise and maximise.
    explicit TinyDialog(std::optional<PlacementFamily> placement,
                        ControlPalette palette = ControlPalette::FromWindow)
        : SkinnedDialog(nullptr, QStringLiteral("frmTiny"), placement, Frame::CloseOnly) {
        setWindowTitle(QStringLiteral("Tiny"));
        list = new QListWidget(this);
        list->addItems({QStringLiteral("Ann"), QStringLiteral("Bob")});
        list->setCurrentRow(0);
        box = new QLineEdit(this);
        check = new QCheckBox(this);
        ok = new SkinnedButton(QStringLiteral("&OK"), this);
        // A palette of the box's own, which only the window's skinned palette replaces.
        QPalette own = box->palette();
        own.setColor(QPalette::Window, Qt::magenta);
        box->setPalette(own);
        // Only these three get remote handling; the remote test shows each reacting by its kind.
        useRemoteKeys({list, box, check});
        focusOnActivation(*box);
        resize(300, 250);
        colors = skin({ok}, palette);
    }

    QListWidget* list = nullptr;
    QLineEdit* box = nullptr;
    QCheckBox* check = nullptr;
    SkinnedButton* ok = nullptr;
    SkinColors colors;
    int placed = 0;   // how often the controls were placed
    QSize placedFor;  // the inner size they were last placed for

protected:
    // Everything is placed relative to contentsRect, so the skinned band's top margin pushes the
    // controls down; the OK button keeps to the bottom-right corner.
    void placeControls() override {
        ++placed;
        placedFor = contentsRect().size();
        const QRect inner = contentsRect();
        list->setGeometry(inner.x() + 4, inner.y() + 4, 120, 80);
        box->setGeometry(inner.x() + 4, inner.y() + 90, 120, 22);
        check->setGeometry(inner.x() + 4, inner.y() + 116, 120, 22);
        ok->setGeometry(inner.right() - 84, inner.bottom() - 30, 80, 26);
    }
    // Giving no size lets the outer size stand; a returned size replaces it.
    std::optional<QSize> sizeRule(QSize outer) const override {
        return KeepLeastHeight(outer, kLeastHeight);
    }
};

class SkinnedDialogTest : public SkinFixture {
protected:
    void SetUp() override {
        SkinFixture::SetUp();
        // The settings key exists before any dialog reads or writes its placement.
        CreateSettingsKey();
        makeSkin(QStringLiteral("Night"), 2);
        SkinState& skin = CurrentSkin();
        // Reset first so nothing from another test remains, then filled field by field: text
        // (230,230,230), heading (255,128,0) and background (20,30,60), packed red lowest.
        skin = SkinState{};
        skin.SkinPath = SkinPathFor(QStringLiteral("Night"));
        skin.SkinTextColor = 230 + 256 * 230 + 65536 * 230;
        skin.SkinHeadingColor = 255 + 256 * 128;
        skin.SkinBackColor = 20 + 256 * 30 + 65536 * 60;
        skin.SkinPicture = QImage(64, 16, QImage::Format_RGB32);
        skin.SkinPicture.fill(Qt::darkGreen);
        skin.SkinPictureB = QImage(16, 16, QImage::Format_RGB32);
        skin.SkinPictureB.fill(Qt::darkMagenta);
    }
    void TearDown() override {
        // CurrentSkin is global; clearing it keeps later tests from inheriting this skin.
        CurrentSkin() = SkinState{};
        SkinFixture::TearDown();
    }
    static void activate(QWidget& window) {
        // Sent directly, so the dialog handles activation without a window manager making it
        // active.
        QEvent activation(QEvent::WindowActivate);
        QApplication::sendEvent(&window, &activation);
    }
};

TEST_F(SkinnedDialogTest, SkinGoesOnTheWindowItsButtonsAndItsControls) {
    TinyDialog dialog(std::nullopt);
    // No error box was raised while skinning.
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(dialog.objectName(), QStringLiteral("frmTiny"));
    EXPECT_TRUE(dialog.isModal());
    EXPECT_FALSE(dialog.windowFlags() &
                 (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    const QColor back = SkinColorToQColor(CurrentSkin().SkinBackColor);
    EXPECT_EQ(dialog.colors.back, back);
    EXPECT_EQ(dialog.colors.text, SkinColorToQColor(CurrentSkin().SkinTextColor));
    EXPECT_EQ(dialog.colors.heading, SkinColorToQColor(CurrentSkin().SkinHeadingColor));
    EXPECT_EQ(dialog.palette().color(QPalette::Window), back);
    // The skinned frame makes room for its band, and the controls were placed inside it.
    EXPECT_GT(dialog.contentsMargins().top(), 0);
    EXPECT_EQ(dialog.placedFor, dialog.contentsRect().size());
    // The button pictures are read from the Night folder on disk, not from the pictures set in
    // SetUp, as their sizes show.
    EXPECT_EQ(dialog.ok->normalPicture().size(), pictureSize(2, File::Button));
    EXPECT_EQ(dialog.ok->highlightPicture().size(), pictureSize(2, File::ButtonHover));
    EXPECT_EQ(dialog.box->palette().color(QPalette::Window), back);

    // KeepOwn skins the window but leaves a control's own palette, so the box stays magenta.
    TinyDialog keeping(std::nullopt, SkinnedDialog::ControlPalette::KeepOwn);
    EXPECT_EQ(keeping.palette().color(QPalette::Window), back);
    EXPECT_EQ(keeping.box->palette().color(QPalette::Window), QColor(Qt::magenta));
}

TEST_F(SkinnedDialogTest, MessageBoxesWearTheSkinAndKeepTheirTextsAndAnswers) {
    // SkinMessageBox is given to the services as their styling hook, so every box shown through
    // them is skinned.
    WidgetServices services(SkinMessageBox);
    const QColor back = SkinColorToQColor(CurrentSkin().SkinBackColor);
    const QColor text = SkinColorToQColor(CurrentSkin().SkinTextColor);
    for (auto [button, answer] : {std::pair{QMessageBox::Yes, MessageAnswer::Yes},
                                  std::pair{QMessageBox::No, MessageAnswer::No}}) {
        bool looked = false;
        // showMessage blocks in the box's own loop, so the checks run from a timer that polls
        // every 10 ms until the box is visible, then deletes itself and answers.
        auto* timer = new QTimer(qApp);
        QObject::connect(timer, &QTimer::timeout, timer, [&, timer, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) return;
            timer->deleteLater();
            looked = true;
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Delete"));
            // The carriage return in the given text has become a line feed.
            EXPECT_EQ(box->text(), QStringLiteral("Delete\nit?"));
            EXPECT_EQ(box->palette().color(QPalette::Window), back);
            // The skinned band stands above the text, as on every dialog.
            EXPECT_GT(box->contentsMargins().top(), 0);
            for (QWidget* control : box->findChildren<QWidget*>())
                EXPECT_EQ(control->palette().color(QPalette::Window), back)
                    << control->metaObject()->className();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), text);
            EXPECT_EQ(box->button(button)->palette().color(QPalette::ButtonText), text);
            // No narrower than the smallest of the skinned dialogs.
            EXPECT_GE(box->width(), TwipsToPixels(5400, box->logicalDpiX()));
            // Clicking ends the box, and its answer must come back as the matching MessageAnswer.
            box->button(button)->click();
        });
        timer->start(10);
        EXPECT_EQ(services.showMessage({MessageIcon::None, QStringLiteral("Delete"),
                                        QStringLiteral("Delete\rit?"), MessageButtons::YesNo}),
                  answer);
        // Shows the timer found the box at all; otherwise none of the checks inside ran.
        EXPECT_TRUE(looked);
    }
}

TEST_F(SkinnedDialogTest, MessageBoxesBeforeTheSkinIsLoadedKeepTheToolkitsLook) {
    // An empty state stands for no skin loaded yet.
    CurrentSkin() = SkinState{};
    QMessageBox box(QMessageBox::Information, QStringLiteral("Shelvio Info"),
                    QStringLiteral("Text"));
    const QColor before = box.palette().color(QPalette::Window);
    SkinMessageBox(box);
    EXPECT_EQ(box.palette().color(QPalette::Window), before);
    // The top margin equals a fresh box's, showing no band was added.
    EXPECT_EQ(box.contentsMargins().top(), QMessageBox().contentsMargins().top());
}

TEST_F(SkinnedDialogTest, DoneSavesThePlacementAndActivationRestoresItWithTheFocus) {
    TinyDialog first(kTinyPlacement);
    first.show();
    const int dpiX = first.logicalDpiX();
    const int dpiY = first.logicalDpiY();
    first.resize(320, 260);
    first.move(40, 50);
    // done() saves the placement in twips: state 0, and the size and position scaled by the
    // window's own resolution.
    first.done(QDialog::Accepted);
    EXPECT_EQ(ReadSetting(QStringLiteral("WinTinyState")), QStringLiteral("0"));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinTinyWidth")),
              QString::number(PixelsToTwips(320, dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinTinyHeight")),
              QString::number(PixelsToTwips(260, dpiY)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinTinyLeft")), QString::number(PixelsToTwips(40, dpiX)));
    EXPECT_EQ(ReadSetting(QStringLiteral("WinTinyTop")), QString::number(PixelsToTwips(50, dpiY)));

    TinyDialog second(kTinyPlacement);
    second.show();
    second.list->setFocus();
    activate(second);
    // The size goes through twips and back, which can round, so the expected value makes the same
    // round trip; the position comes back exact.
    EXPECT_EQ(second.size(), QSize(TwipsToPixels(PixelsToTwips(320, dpiX), dpiX),
                                   TwipsToPixels(PixelsToTwips(260, dpiY), dpiY)));
    EXPECT_EQ(second.pos(), QPoint(40, 50));
    // Focus moves to the box chosen in the constructor although the list had it.
    EXPECT_EQ(second.focusWidget(), second.box);
    // Restoring the size also placed the controls for the new inner size.
    EXPECT_EQ(second.placedFor, second.contentsRect().size());

    // A window without a placement opens where it opens, and closing writes nothing.
    WriteSetting(QStringLiteral("WinTinyWidth"), QStringLiteral("9000"));
    // A stored width would change the size if it were read; the unchanged size and setting show it
    // is neither read nor written.
    TinyDialog unplaced(std::nullopt);
    unplaced.show();
    const QSize opened = unplaced.size();
    activate(unplaced);
    EXPECT_EQ(unplaced.size(), opened);
    unplaced.done(QDialog::Rejected);
    EXPECT_EQ(ReadSetting(QStringLiteral("WinTinyWidth")), QStringLiteral("9000"));
}

TEST_F(SkinnedDialogTest, SizeRuleCorrectsTheOuterSizeAndTheControlsFollowOnce) {
    TinyDialog dialog(std::nullopt);
    dialog.show();

    // The count is reset after show, so only the resize's own placements are counted.
    dialog.placed = 0;
    dialog.resize(340, 280);
    EXPECT_EQ(dialog.size(), QSize(340, 280));
    // An accepted size places the controls exactly once.
    EXPECT_EQ(dialog.placed, 1);
    EXPECT_EQ(dialog.placedFor, dialog.contentsRect().size());

    // Too low: the outer height, frame included, is raised to the least; the width stays.
    dialog.placed = 0;
    dialog.resize(360, 60);
    EXPECT_EQ(dialog.frameGeometry().height(), kLeastHeight);
    EXPECT_EQ(dialog.width(), 360);
    // The controls are placed once, for the corrected size, not once for the asked size and again
    // for the corrected one.
    EXPECT_EQ(dialog.placed, 1);
    EXPECT_EQ(dialog.placedFor, dialog.contentsRect().size());
}

TEST(KeepLeastHeight, RaisesOnlyALowerWindowAndKeepsItsWidth) {
    // Only a height below the least is raised, to exactly the least with the width unchanged;
    // equal or taller gives nothing to change.
    EXPECT_EQ(KeepLeastHeight(QSize(300, 199), 200), QSize(300, 200));
    EXPECT_EQ(KeepLeastHeight(QSize(10, 0), 200), QSize(10, 200));
    EXPECT_EQ(KeepLeastHeight(QSize(300, 200), 200), std::nullopt);
    EXPECT_EQ(KeepLeastHeight(QSize(300, 900), 200), std::nullopt);
}

TEST_F(SkinnedDialogTest, RemoteKeysFollowTheKindOfEachControl) {
    // Remote handling is switched on in the settings before the dialog is made.
    WriteSetting(setting::Remote, QStringLiteral("1"));
    TinyDialog dialog(std::nullopt);
    dialog.show();
    dialog.activateWindow();
    // Waited for so key clicks reach the focused control of an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto press = [&](Qt::Key key) { QTest::keyClick(dialog.focusWidget(), key); };

    // The list leaves by Right, the text box by Down, the check box toggles on any key.
    dialog.list->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(dialog.focusWidget(), dialog.box);
    press(Qt::Key_Down);
    EXPECT_EQ(dialog.focusWidget(), dialog.check);
    // A letter key ticks the check box and leaves the focus where it was.
    press(Qt::Key_A);
    EXPECT_TRUE(dialog.check->isChecked());
    EXPECT_EQ(dialog.focusWidget(), dialog.check);

    // Without the remote the list keeps its arrows.
    WriteSetting(setting::Remote, QStringLiteral("0"));
    dialog.list->setFocus();
    press(Qt::Key_Right);
    // The setting is read when the key arrives, so turning it off works on the open dialog.
    EXPECT_EQ(dialog.focusWidget(), dialog.list);
}

}  // namespace
