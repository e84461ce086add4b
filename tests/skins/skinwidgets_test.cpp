/*
 * Checks that skinning a window with SkinWindow, a WindowSkinner and a SkinState gives it the
 * skin's colours, a picture band along the top and a picture border, while its controls still take
 * clicks and typing. Helpers build single-colour pictures and a skin whose colour integers match
 * the k-constants, so grabbed pixels can be compared with known colours. Other tests cover
 * skinning twice, refused numbers, image buttons loaded from a skin folder through
 * SkinImageButton, and how SkinnedButton shows its highlight picture and reacts to access keys,
 * space and Enter. The messages recorded by services() show whether anything was reported.
 */
#include "shell/services.h"
#include "skinfixture.h"
#include "skins/ui/skinnedbutton.h"
#include "skins/ui/skinwindow.h"
#include "skins/ui/windowskinner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

namespace {

// Whether a drawn pixel is close to a colour (pictures are drawn nearly opaque).
bool near(QRgb pixel, const QColor& color, int tolerance = 24) {
    // Each channel is compared on its own and alpha is ignored; with the default tolerance,
    // (40,160,40) and (64,160,40) match kBand, but (70,160,40) does not, since 30 is more than 24.
    return qAbs(qRed(pixel) - color.red()) <= tolerance &&
           qAbs(qGreen(pixel) - color.green()) <= tolerance &&
           qAbs(qBlue(pixel) - color.blue()) <= tolerance;
}

QImage solid(QSize size, const QColor& color) {
    // Format_RGB32 has no alpha channel, so the filled picture is fully opaque in exactly the
    // given colour.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return picture;
}

const QColor kBack(20, 30, 60);
const QColor kText(230, 230, 230);
const QColor kHeading(255, 128, 0);
const QColor kBand(40, 160, 40);
const QColor kBorder(160, 40, 160);

SkinState testSkin() {
    SkinState skin;
    // Skin colours are packed as red + 256*green + 65536*blue: 230*65793 = 15132390, which is
    // kText.
    skin.SkinTextColor = 230 + 256 * 230 + 65536 * 230;
    // 255 + 32768 = 33023 unpacks to red 255, green 128, blue 0, which is kHeading.
    skin.SkinHeadingColor = 255 + 256 * 128;
    // 20 + 7680 + 3932160 = 3939860, which is kBack.
    skin.SkinBackColor = 20 + 256 * 30 + 65536 * 60;
    // The band and border pictures are single colours, so any pixel inside the band or the border
    // can be matched with near().
    skin.SkinPicture = solid({64, 16}, kBand);
    skin.SkinPictureB = solid({16, 16}, kBorder);
    return skin;
}

// A dialog laid out as the program's dialogs are: controls in a layout, room below.
struct TestDialog {
    // The window must be declared first: members are built in declaration order, and box and ok
    // take &window as their parent when they are constructed.
    QDialog window;
    QLineEdit* box = new QLineEdit(&window);
    SkinnedButton* ok = new SkinnedButton(QStringLiteral("&Save"), &window);

    TestDialog() {
        window.setWindowTitle(QStringLiteral("Settings"));
        box->setObjectName(QStringLiteral("txtName"));
        ok->setObjectName(QStringLiteral("cmdOK"));
        // The trailing stretch leaves empty space below the button, where the bare back colour can
        // be sampled.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(box);
        layout->addWidget(ok);
        layout->addStretch();
        window.resize(320, 200);
    }
};

using SkinWidgetsTest = SkinFixture;

// The skinner lives only inside the inner block, so the checks after it prove the look does not
// depend on the skinner outliving the call.
TEST_F(SkinWidgetsTest, SkinnedWindowShowsBandBorderAndColoursAndStillWorks) {
    TestDialog dialog;
    const SkinState skin = testSkin();
    {
        WindowSkinner skinner;
        SkinWindow(dialog.window, skinner, skin);
    }  // the skinner may go; the window keeps its look
    dialog.window.show();
    // The window has to be exposed before grab() gives painted pixels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog.window));

    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(dialog.window.palette().color(QPalette::Window), kBack);
    EXPECT_TRUE(dialog.window.autoFillBackground());
    EXPECT_EQ(dialog.box->palette().color(QPalette::Text), kText);
    EXPECT_EQ(dialog.box->palette().color(QPalette::Base), kBack);

    // The contents margins are the skin's frame: the top covers at least the band, the left is
    // exactly the border width, and laid-out controls start below the band.
    const QMargins frame = dialog.window.contentsMargins();
    EXPECT_GE(frame.top(), kSkinBandHeight);
    EXPECT_EQ(frame.left(), WindowSkinner::kBorderWidth);
    EXPECT_GE(dialog.box->geometry().top(), frame.top());

    const QImage shown = dialog.window.grab().toImage();
    const int w = shown.width(), h = shown.height();
    // Three rows above the contents top lies inside the band; the hex pixel value is printed if
    // the check fails.
    EXPECT_TRUE(near(shown.pixel(w / 2, frame.top() - 3), kBand))
        << std::hex << shown.pixel(w / 2, frame.top() - 3);
    // x = 1 is inside the left border, and (w-2, h-20) is inside the right border, near the
    // bottom.
    EXPECT_TRUE(near(shown.pixel(1, h / 2), kBorder)) << std::hex << shown.pixel(1, h / 2);
    EXPECT_TRUE(near(shown.pixel(w - 2, h - 20), kBorder));
    // The middle of the stretch area must show the back colour almost exactly, so the tolerance
    // here is 2.
    EXPECT_TRUE(near(shown.pixel(w / 2, h - 20), kBack, 2));

    // Skinning must not swallow input: one mouse click gives one clicked signal, and typed keys
    // reach the line edit.
    QSignalSpy clicked(dialog.ok, &QPushButton::clicked);
    QTest::mouseClick(dialog.ok, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    QTest::keyClicks(dialog.box, QStringLiteral("Night"));
    EXPECT_EQ(dialog.box->text(), QStringLiteral("Night"));
}

// The second skinner replaces the first: only one child named "windowSkin" may remain, and the new
// band picture and a back colour of 0 (black) take effect.
TEST_F(SkinWidgetsTest, SkinningAgainUpdatesTheLookInPlace) {
    TestDialog dialog;
    SkinState skin = testSkin();
    WindowSkinner first;
    SkinWindow(dialog.window, first, skin);
    skin.SkinPicture = solid({64, 16}, QColor(200, 200, 40));
    skin.SkinBackColor = 0;
    WindowSkinner second;
    SkinWindow(dialog.window, second, skin);

    EXPECT_EQ(dialog.window.findChildren<QObject*>(QStringLiteral("windowSkin")).size(), 1);
    EXPECT_EQ(dialog.window.palette().color(QPalette::Window), QColor(Qt::black));
    const QImage shown = dialog.window.grab().toImage();
    EXPECT_TRUE(near(shown.pixel(shown.width() / 2, dialog.window.contentsMargins().top() - 3),
                     QColor(200, 200, 40)));
}

// On a black back colour, a hand-placed check box must still draw more than 8 pixels with a grey
// level above 40, so its edges show.
TEST_F(SkinWidgetsTest, EdgesOfControlsStayVisibleOnABlackSkin) {
    QWidget window;
    auto* box = new QCheckBox(&window);
    box->setGeometry(10, 30, 24, 24);
    SkinState skin = testSkin();
    skin.SkinBackColor = 0;
    WindowSkinner skinner;
    SkinWindow(window, skinner, skin);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    const QImage shown = box->grab().toImage();
    int visible = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (qGray(shown.pixel(x, y)) > 40) ++visible;
    EXPECT_GT(visible, 8);
}

// A window without a layout gets exactly one resize event from SkinWindow, so its own code can
// move its controls inside the new margins.
TEST_F(SkinWidgetsTest, WindowsPlacedByHandRedoTheirLayout) {
    struct HandPlaced : QWidget {
        int resizes = 0;
        void resizeEvent(QResizeEvent*) override { ++resizes; }
    } window;
    window.resize(300, 200);
    WindowSkinner skinner;
    SkinWindow(window, skinner, testSkin());
    EXPECT_EQ(window.resizes, 1);
    EXPECT_EQ(window.contentsRect().left(), WindowSkinner::kBorderWidth);
}

// With null pictures and these numbers, skin() returns error number 5 and changes neither the
// palette nor the margins.
TEST_F(SkinWidgetsTest, SkinnerRefusesNumbersItCannotDraw) {
    QWidget window;
    const QPalette before = window.palette();
    WindowSkinner skinner;
    const Status refused = skinner.skin(window, QImage(), QImage(), 19, 20, 90, 300, 240, 400);
    ASSERT_FALSE(refused.isOk());
    EXPECT_EQ(refused.error().number, 5);
    EXPECT_EQ(window.palette(), before);
    EXPECT_EQ(window.contentsMargins(), QMargins());
}

// The skin folder is made by makeSkin; the "btn" pictures must have the sizes pictureSize gives
// for that skin, and every button state must take the skin's back and text colours.
TEST_F(SkinWidgetsTest, ImageButtonTakesSkinPicturesAndColours) {
    makeSkin(QStringLiteral("Night"), 2);
    writePicture(SkinPathFor(QStringLiteral("Night")) + QStringLiteral("btnFnd.jpg"), {20, 12},
                 Qt::red);
    SkinState skin = testSkin();
    skin.SkinPath = SkinPathFor(QStringLiteral("Night"));

    SkinnedButton button(QStringLiteral("&Save"));
    SkinImageButton(button, QStringLiteral("btn"), skin);
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(button.normalPicture().size(), pictureSize(2, File::Button));
    EXPECT_EQ(button.highlightPicture().size(), pictureSize(2, File::ButtonHover));
    for (const QColor& state : {button.backColor(), button.highlightBackColor(),
                                button.pressedBackColor(), button.disabledBackColor()})
        EXPECT_EQ(state, kBack);
    EXPECT_EQ(button.captionColor(), kText);

    // "btnFndo.jpg" is missing: reported, and the normal picture still taken.
    SkinnedButton find;
    // The base name "btnFnd" only has its normal picture on disk, so exactly one message is
    // expected, built by ErrorBoxText from number 53 and the text.
    SkinImageButton(find, QStringLiteral("btnFnd"), skin);
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text, ErrorBoxText(53, QStringLiteral("File not found")));
    EXPECT_EQ(find.normalPicture().size(), QSize(20, 12));
    EXPECT_TRUE(find.highlightPicture().isNull());
}

// The other button takes the focus first, so the skinned button starts neither focused nor down,
// and the sample point must show the red normal picture.
TEST_F(SkinWidgetsTest, ButtonShowsHighlightPictureWhenPressedOrFocused) {
    QWidget window;
    auto* button = new SkinnedButton(QStringLiteral("&Save"), &window);
    auto* other = new QPushButton(QStringLiteral("Other"), &window);
    button->setGeometry(10, 10, 120, 32);
    other->setGeometry(10, 60, 120, 32);
    button->setNormalPicture(solid({8, 8}, QColor(200, 30, 30)));
    button->setHighlightPicture(solid({8, 8}, QColor(30, 30, 200)));
    button->setBackColor(kBack);
    button->setCaptionColor(kText);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    other->setFocus();

    auto faceAt = [&] { return button->grab().toImage().pixel(6, 16); };
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_TRUE(near(faceAt(), QColor(200, 30, 30)));

    button->setDown(true);
    EXPECT_TRUE(button->isHighlighted());
    // While down, blue only has to exceed red by more than 60; an exact match is not required.
    EXPECT_GT(qBlue(faceAt()), qRed(faceAt()) + 60);
    button->setDown(false);

    button->setFocus();
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_TRUE(near(faceAt(), QColor(30, 30, 200)));

    // The access key of "&Save" presses it; so does the space bar with the focus on it.
    QSignalSpy clicked(button, &QPushButton::clicked);
    other->setFocus();
    // Alt+S is sent to the other button, so only the access key of "&Save" can reach the skinned
    // button; qWaitFor polls for up to 2000 ms.
    QTest::keyClick(other, Qt::Key_S, Qt::AltModifier);
    // An access key presses the button visibly and clicks a moment later.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 2000));
    button->setFocus();
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 2);

    // Small or large, the hint leaves room for the caption.
    EXPECT_GE(button->sizeHint().width(),
              button->fontMetrics().horizontalAdvance(QStringLiteral("Save")));
}

// A push button in a QDialog is auto-default, so focusing it can make it the default button; the
// test checks that Enter typed in the text box still presses nothing.
TEST_F(SkinWidgetsTest, EnterPressesOnlyTheButtonThatHasTheFocus) {
    TestDialog dialog;
    auto* other = new SkinnedButton(QStringLiteral("&Cancel"), &dialog.window);
    dialog.window.layout()->addWidget(other);
    dialog.window.show();
    QApplication::setActiveWindow(&dialog.window);
    QSignalSpy okClicked(dialog.ok, &QPushButton::clicked);
    QSignalSpy otherClicked(other, &QPushButton::clicked);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        // SCOPED_TRACE adds the key to any failure in this pass.
        SCOPED_TRACE(key);
        // The spies are cleared so each key is counted on its own.
        okClicked.clear();
        otherClicked.clear();
        // Typed in a text box, Enter presses no button, also after the focus was on one.
        other->setFocus();
        dialog.box->setFocus();
        QTest::keyClick(dialog.box, key);
        EXPECT_FALSE(dialog.ok->isDefault());
        EXPECT_EQ(okClicked.count() + otherClicked.count(), 0);
        // The dialog must stay visible: Enter in the text box must not accept or close it.
        EXPECT_TRUE(dialog.window.isVisible());
        other->setFocus();
        QTest::keyClick(other, key);
        EXPECT_EQ(otherClicked.count(), 1);
        EXPECT_EQ(okClicked.count(), 0);
    }
}

}  // namespace
