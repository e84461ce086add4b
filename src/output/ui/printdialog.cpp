/*
 * frmPrint chooses what to print, the four page margins in inches, the page size and preview, all
 * laid out at fixed pixel places inside a skinned frame. The constructor builds the controls,
 * colours them, then fills them from the saved settings; the margin boxes tidy their text when
 * they lose focus. Print checks all four margins, writes the settings back, fills the choice the
 * caller reads and accepts; a bad margin keeps the dialog open with a message.
 */
#include "output/ui/printdialog.h"

#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/ui/dialogcontrols.h"
#include "skins/ui/skinnedbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <cmath>
#include <tuple>

namespace {

// The dialog is always this size, in twips.
constexpr int kWidthTwips = 4900;
constexpr int kHeightTwips = 4950;

// Longer than any margin anyone types; the box holds no more.
constexpr int kMarginMaxLength = 12;

// Default fills every margin box with this text, and so does load when no top margin is saved.
const QString kDefaultMargin = QStringLiteral("0.25");

QRadioButton* makeOption(const QString& name, const QString& caption, QWidget* parent) {
    auto* option = new QRadioButton(caption, parent);
    option->setObjectName(name);
    return option;
}

QLineEdit* makeMarginBox(const QString& name, QWidget* parent) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setMaxLength(kMarginMaxLength);
    return box;
}

}  // namespace

// Surrounding whitespace is dropped, so " 0.5 " reads as 0.5, while "0,5" or an empty text gives
// nothing.
std::optional<double> MarginInches(const QString& text) {
    bool isNumber = false;
    // QString's own reading is the C locale's: a point for the decimals, no grouping.
    const double inches = text.trimmed().toDouble(&isNumber);
    // A text that reads as infinity or not-a-number is refused, the same as one that is not a
    // number.
    if (!isNumber || !std::isfinite(inches)) return std::nullopt;
    return inches;
}

QString FormattedMargin(const QString& text) {
    const std::optional<double> inches = MarginInches(text);
    // "0.5" becomes "0.50" and "1" becomes "1.00"; a text that does not read as a number is left
    // as typed.
    return inches ? QString::number(*inches, 'f', 2) : text;
}

QString InvalidMarginText() {
    return QStringLiteral("Invalid margin.\rPlease enter a valid numeric margin.");
}

PrintDialog::PrintDialog(QWidget* parent)
    : SkinnedDialog(parent, QStringLiteral("frmPrint"), std::nullopt, Frame::Standard) {
    setWindowTitle(QStringLiteral("Print DVDs"));
    MakeFixedSizeDialog(*this, kWidthTwips, kHeightTwips);
    // The controls must exist before applySkin colours them and before load gives them their
    // values.
    createControls();
    applySkin();
    load();
    if (parent)
        move(parent->frameGeometry().center() -
             QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void PrintDialog::createControls() {
    m_fWht = new QGroupBox(QStringLiteral("Print What:"), this);
    m_fWht->setObjectName(QStringLiteral("fWht"));
    m_oList = makeOption(QStringLiteral("oList"), QStringLiteral("DVD List"), m_fWht);
    m_oListSum =
        makeOption(QStringLiteral("oListSum"), QStringLiteral("DVD List with Price"), m_fWht);
    m_oListID =
        makeOption(QStringLiteral("oListID"), QStringLiteral("DVD List with Library ID"), m_fWht);
    m_oHistory =
        makeOption(QStringLiteral("oHistory"), QStringLiteral("Check Out &History"), m_fWht);
    m_oSelected = makeOption(QStringLiteral("oSelected"), QStringLiteral("Selected DVD"), m_fWht);
    // load sets no option, so the dialog always opens on DVD List.
    m_oList->setChecked(true);

    m_fMrg = new QGroupBox(QStringLiteral("Margins:   (inches)"), this);
    m_fMrg->setObjectName(QStringLiteral("fMrg"));
    m_lTop = MakeLabel(QStringLiteral("lTop"), QStringLiteral("Top:"), m_fMrg);
    m_tTop = makeMarginBox(QStringLiteral("tTop"), m_fMrg);
    m_lBtm = MakeLabel(QStringLiteral("lBtm"), QStringLiteral("Bottom:"), m_fMrg);
    m_tBtm = makeMarginBox(QStringLiteral("tBtm"), m_fMrg);
    m_lLft = MakeLabel(QStringLiteral("lLft"), QStringLiteral("Left:"), m_fMrg);
    m_tLft = makeMarginBox(QStringLiteral("tLft"), m_fMrg);
    m_lRt = MakeLabel(QStringLiteral("lRt"), QStringLiteral("Right:"), m_fMrg);
    m_tRt = makeMarginBox(QStringLiteral("tRt"), m_fMrg);
    // The dialog watches these four boxes so that eventFilter can format each one when it loses
    // focus.
    for (QLineEdit* box : {m_tTop, m_tBtm, m_tLft, m_tRt}) box->installEventFilter(this);
    m_cmdDef = MakeButton(QStringLiteral("cmdDef"), QStringLiteral("&Default"), m_fMrg);
    connect(m_cmdDef, &QAbstractButton::clicked, this, [this] { setDefaultMargins(); });

    m_lSize = MakeLabel(QStringLiteral("lSize"), QStringLiteral("Pg. Size:"), this);
    m_cSize = new QComboBox(this);
    m_cSize->setObjectName(QStringLiteral("cSize"));
    // Only these two sizes can be chosen; load shows any other saved value as A4.
    m_cSize->addItems({QString(settingvalue::PageLetter), QString(settingvalue::PageA4)});
    m_kPreview = new QCheckBox(QStringLiteral("Preview"), this);
    m_kPreview->setObjectName(QStringLiteral("kPreview"));
    m_kPreview->setChecked(true);

    // OK runs printClicked, which checks the margins before accepting.
    std::tie(m_cmdOK, m_cmdCancel) = MakeOkCancel(*this, [this] { printClicked(); });
    m_cmdOK->setText(QStringLiteral("&Print"));

    const QList<QWidget*> order{m_oList, m_oListSum, m_oListID, m_oHistory, m_oSelected,
                                m_tTop,  m_tBtm,     m_tLft,    m_tRt,      m_cmdDef,
                                m_cSize, m_kPreview, m_cmdOK,   m_cmdCancel};
    // Each control is chained to the next in this list, so Tab runs from the options through the
    // margins to Print and Cancel.
    for (qsizetype i = 0; i + 1 < order.size(); ++i) setTabOrder(order[i], order[i + 1]);
    placeControls();
}

void PrintDialog::placeControls() {
    // Places in pixels inside the skinned frame.
    const QRect inner = contentsRect();
    const auto at = [&](QWidget* widget, int left, int top, int width, int height) {
        widget->setGeometry(QRect(left, top, width, height).translated(inner.topLeft()));
    };
    constexpr int kMargin = 8;
    const int width = std::max(inner.width() - 2 * kMargin, 0);
    constexpr int kOptionStep = 22;
    // The frame is 30 + 5 * 22 = 140 pixels high, enough for the last option, which starts at 22 +
    // 4 * 22 = 110 and ends at 130.
    at(m_fWht, kMargin, 4, width, 30 + 5 * kOptionStep);
    int optionTop = 22;
    for (QRadioButton* option : {m_oList, m_oListSum, m_oListID, m_oHistory, m_oSelected}) {
        // The options are children of the frame, so these places are the frame's own and get no
        // inner offset.
        option->setGeometry(12, optionTop, std::max(width - 24, 0), 20);
        optionTop += kOptionStep;
    }

    // geometry() is in dialog coordinates, so inner.top() is taken off again; with the frame at 4
    // and 140 high, its bottom is 143 and the margins frame starts at 149.
    const int marginsTop = m_fWht->geometry().bottom() + 6 - inner.top();
    at(m_fMrg, kMargin, marginsTop, width, 84);
    const QList<std::pair<QLabel*, QLineEdit*>> boxes{
        {m_lTop, m_tTop}, {m_lBtm, m_tBtm}, {m_lLft, m_tLft}, {m_lRt, m_tRt}};
    // The boxes fill a two-by-two grid in list order: Top and Bottom on the row at 24, Left and
    // Right on the row at 52, with even indexes at 10 and odd ones at 104.
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        // The captions of the right column are the longer ones.
        const int left = i % 2 == 0 ? 10 : 104;
        const int captionWidth = i % 2 == 0 ? 44 : 56;
        const int top = i < 2 ? 24 : 52;
        boxes[i].first->setGeometry(left, top + 2, captionWidth, 20);
        // Each box starts where its caption ends: 10 + 44 = 54 in the left column and 104 + 56 =
        // 160 in the right.
        boxes[i].second->setGeometry(left + captionWidth, top, 44, 22);
    }
    const int defaultLeft = 214;
    // Default starts at 214 and is never narrower than 60, even when the frame is.
    m_cmdDef->setGeometry(defaultLeft, 35, std::max(width - defaultLeft - 10, 60), 27);

    constexpr QSize kButton(81, 27);
    const int buttonTop = inner.height() - kButton.height() - 10;
    // The size row sits 34 above the buttons, but never above 8 pixels below the margins frame,
    // whose bottom is marginsTop + 84.
    const int sizeTop = std::max(marginsTop + 84 + 8, buttonTop - 34);
    at(m_lSize, kMargin + 2, sizeTop + 2, 60, 20);
    at(m_cSize, kMargin + 62, sizeTop, 84, 24);
    at(m_kPreview, kMargin + 170, sizeTop, std::max(width - 170, 0), 24);
    at(m_cmdOK, inner.width() / 2 - kButton.width() - 5, buttonTop, kButton.width(),
       kButton.height());
    at(m_cmdCancel, inner.width() / 2 + 5, buttonTop, kButton.width(), kButton.height());
}

void PrintDialog::applySkin() {
    const auto [heading, text, back] = skin({m_cmdDef, m_cmdOK, m_cmdCancel});
    for (QLabel* label : {m_lTop, m_lBtm, m_lLft, m_lRt, m_lSize})
        SetPaletteRole(label, QPalette::WindowText, heading);
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_fWht, m_fMrg, m_oList, m_oListSum, m_oListID, m_oHistory, m_oSelected, m_kPreview}) {
        SetPaletteRole(control, QPalette::WindowText, heading);
        SetPaletteRole(control, QPalette::Window, back);
        // Filling their own background makes these controls paint the skin's back colour rather
        // than show whatever lies behind them.
        control->setAutoFillBackground(true);
    }
    // The style draws a frame in a shade of the background, which on a light skin leaves a
    // blank box: the outline takes the heading colour, as the caption does.
    for (QGroupBox* frame : {m_fWht, m_fMrg})
        frame->setStyleSheet(
            QStringLiteral("QGroupBox#%3 { background: %1; color: %2; border: 1px solid %2;"
                           " border-radius: 3px; margin-top: 8px; }"
                           "QGroupBox#%3::title { subcontrol-origin: margin; left: 6px;"
                           " padding: 0 3px; }")
                .arg(back.name(), heading.name(), frame->objectName()));
}

void PrintDialog::load() {
    // On a first run Letter is saved as the page size before it is read back.
    if (ReadSetting(setting::PgSize).isEmpty()) setting::PgSize.write(settingvalue::PageLetter);
    // Any saved size other than Letter shows as A4.
    m_cSize->setCurrentText(ReadSetting(setting::PgSize) == settingvalue::PageLetter
                                ? QString(settingvalue::PageLetter)
                                : QString(settingvalue::PageA4));
    // Only the top margin is checked here: when it is empty all four boxes get the default;
    // otherwise the four saved texts go in as stored and are not checked until Print.
    if (ReadSetting(setting::mrgTop).isEmpty()) return setDefaultMargins();
    m_tTop->setText(ReadSetting(setting::mrgTop));
    m_tBtm->setText(ReadSetting(setting::mrgBtm));
    m_tLft->setText(ReadSetting(setting::mrgLft));
    m_tRt->setText(ReadSetting(setting::mrgRt));
}

void PrintDialog::setDefaultMargins() {
    for (QLineEdit* box : {m_tTop, m_tBtm, m_tLft, m_tRt}) box->setText(kDefaultMargin);
}

bool PrintDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only the margin boxes carry this filter, so any line edit that reaches here is one of them.
    if (event->type() == QEvent::FocusOut)
        if (auto* box = qobject_cast<QLineEdit*>(watched))
            box->setText(FormattedMargin(box->text()));
    // Every event still goes on to the base class, the focus-out included.
    return SkinnedDialog::eventFilter(watched, event);
}

void PrintDialog::printClicked() {
    const std::optional<double> top = MarginInches(m_tTop->text());
    const std::optional<double> bottom = MarginInches(m_tBtm->text());
    const std::optional<double> left = MarginInches(m_tLft->text());
    const std::optional<double> right = MarginInches(m_tRt->text());
    // One bad box is enough: the message shows, nothing is saved, and the dialog stays open for a
    // correction.
    if (!top || !bottom || !left || !right) {
        Services().showMessage({MessageIcon::None, QString::fromUtf16(kAppName),
                                InvalidMarginText(), MessageButtons::Ok});
        return;
    }
    // The texts are saved as they stand, not as the parsed numbers.
    setting::PgSize.write(m_cSize->currentText());
    setting::mrgTop.write(m_tTop->text());
    setting::mrgBtm.write(m_tBtm->text());
    setting::mrgLft.write(m_tLft->text());
    setting::mrgRt.write(m_tRt->text());

    // The radio buttons in one frame exclude each other, so at most one is checked; when none of
    // these four is checked, DVD List is the choice.
    m_choice.what = m_oListSum->isChecked()    ? PrintWhat::ListWithPrice
                    : m_oListID->isChecked()   ? PrintWhat::ListWithLibraryId
                    : m_oHistory->isChecked()  ? PrintWhat::History
                    : m_oSelected->isChecked() ? PrintWhat::SelectedDisc
                                               : PrintWhat::List;
    m_choice.preview = m_kPreview->isChecked();
    m_choice.page = {m_cSize->currentText(), *top, *bottom, *left, *right};
    // Accepted is the result openPrint waits for before it reads choice().
    accept();
}
