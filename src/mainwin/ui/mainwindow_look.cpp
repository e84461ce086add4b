// The main window's look: layout of the one-disc view and the skin.
#include "mainwin/discview.h"
#include "mainwin/layout/mainlayout.h"
#include "mainwin/ui/mainwindow.h"
#include "mainwin/ui/picturebutton.h"
#include "mainwin/ui/thumbframe.h"
#include "shell/services.h"
#include "skins/skinstate.h"
#include "skins/ui/elidedlabel.h"
#include "skins/ui/skinwindow.h"
#include "skins/ui/windowskinner.h"
#include "store/catalogue.h"

#include <QActionGroup>
#include <QColor>
#include <QFontMetricsF>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextLayout>

#include <cmath>

namespace {

// Gives the layout code text sizes measured with one widget's font, at whatever point size the
// layout asks for. Through withSize, every method raises the point size to at least 1.
class WidgetMeasurer final : public mainlayout::TextMeasurer {
public:
    explicit WidgetMeasurer(const QFont& font) : m_font(font) {}
    // Empty text is measured as a single space, so an empty label still has a line's height. Only
    // the height is rounded up. For example, an advance of 17.3 and a height of 15.2 give a size
    // of 19.3 by 16.
    QSizeF labelSize(const QString& text, qreal pointSize) const override {
        const QFontMetricsF metrics(withSize(pointSize));
        // Whole pixels up: a label rounded down cuts the descenders of its last line.
        return {metrics.horizontalAdvance(text.isEmpty() ? QStringLiteral(" ") : text) + 2,
                std::ceil(metrics.height())};
    }
    qreal wrappedHeight(const QString& text, qreal width, qreal pointSize) const override {
        // Wrapped as the text boxes wrap, a whole line spacing for each line, so a box of
        // this height holds the text without scrolling.
        QTextLayout layout(text.isEmpty() ? QStringLiteral(" ") : text, withSize(pointSize));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        // Example: three lines with a spacing of 17 give 3 * 17 + 1 = 52. An empty text counts as
        // one line, which gives 18.
        int lines = 0;
        layout.beginLayout();
        // Each createLine takes the next line of the remaining text at the given width, until the
        // text runs out. The width is raised to at least 1 pixel.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max<qreal>(width, 1));
            ++lines;
        }
        layout.endLayout();
        // The text box scrolls unless its text ends a pixel short of its bottom edge.
        return std::max(lines, 1) * lineSpacing(pointSize) + 1;
    }
    // Rounded up to whole pixels, so the heights wrappedHeight returns are whole numbers too.
    qreal lineSpacing(qreal pointSize) const override {
        return std::ceil(QFontMetricsF(withSize(pointSize)).lineSpacing());
    }

private:
    QFont withSize(qreal pointSize) const {
        QFont font = m_font;
        font.setPointSizeF(std::max<qreal>(pointSize, 1));
        return font;
    }
    QFont m_font;
};

// Red is in the low byte, green in the next and blue in the third; the top byte is ignored.
// Example: 0x00FF8000 gives red 0x00, green 0x80 and blue 0xFF, so "#0080ff".
QString cssColor(quint32 color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF))
        .name();
}

}  // namespace

// CSS colour names for each part of the one-disc view. skinDiscColours fills them from the skin,
// and SetPrintLook overrides some of them for printing.
struct MainWindow::DiscColours {
    QString back;  // the window's background
    QString title, titleShadow, titleOutline;
    QString caption, value;            // "Year:" and "1979"
    QString boxText, boxBack, handle;  // the cast and synopsis boxes and their scroll bars
};

MainWindow::DiscColours MainWindow::skinDiscColours() {
    const SkinState& skin = CurrentSkin();
    const QString text = cssColor(skin.SkinTextColor);
    const QString heading = cssColor(skin.SkinHeadingColor);
    const QString back = cssColor(skin.SkinBackColor);
    // In field order: the title and values take the text colour; the shadow and box background
    // take the back colour; the outline, captions and scroll handle take the heading colour.
    return {back, text, back, heading, heading, text, text, back, heading};
}

QPixmap MainWindow::skinPicture(const QString& name) const {
    // SkinPath and name are joined as plain text, so SkinPath must end with a separator. A missing
    // file gives a null picture, which PictureButton paints as nothing.
    return QPixmap::fromImage(QImage(CurrentSkin().SkinPath + name));
}

// The out text counts only when m_out would be visible inside this window. The award count comes
// from the current record's genre field.
mainlayout::LayoutInput MainWindow::layoutInput() const {
    mainlayout::LayoutInput input;
    input.clientWidth = m_client->width();
    input.clientHeight = m_client->height();
    input.minimised = isMinimized();
    const QScreen* shown = screen();
    // A window with no screen counts as not wide.
    input.wideScreen = shown && mainlayout::IsWideScreen(shown->size());
    input.disc = {
        m_title->text(),
        m_tYear->text(),
        m_tRating->text(),
        m_tRun->text(),
        m_tRatio->text(),
        m_tStar->text(),
        m_tDir->text(),
        m_tLib->text(),
        m_out->isVisibleTo(this) ? m_out->text() : QString(),
        mainlayout::AwardEntryCount(m_catalogue.mainRecordset().Text(QStringLiteral("genre")))};
    return input;
}

// Does nothing while the window is hidden. The thumbnail frame is laid out with the window's frame
// width and 1440 divided by the logical DPI, which is 15 at 96 DPI; a DPI of 0 is treated as 1.
void MainWindow::FrmResize() {
    if (!isVisible()) return;
    vis(false);
    const mainlayout::OneDiscLayout layout =
        mainlayout::FrmResize(layoutInput(), WidgetMeasurer(m_tYear->font()));
    if (layout.isEmpty()) return;
    applyLayout(layout);
    m_thumbs->layOut(frameGeometry().width(), 1440.0 / std::max(logicalDpiX(), 1));
    vis(true);
    // showEmptyHint runs again, after the new layout, only when m_empty is already showing.
    if (m_empty->isVisible()) showEmptyHint(true);
}

// Unlike FrmResize, this applies the layout without calling vis, without the empty-layout check
// and without laying out the thumbnail frame.
void MainWindow::FontResize() {
    if (!isVisible()) return;
    applyLayout(mainlayout::FontResize(layoutInput(), WidgetMeasurer(m_tYear->font())));
}

void MainWindow::applyLayout(const mainlayout::OneDiscLayout& layout) {
    // The static_assert ties the cached widget array to the control list, so adding a control
    // without growing m_layoutControls fails to compile.
    static_assert(mainlayout::ControlCount == std::tuple_size_v<decltype(m_layoutControls)>);
    for (std::size_t i = 0; i < mainlayout::ControlCount; ++i) {
        const auto control = static_cast<mainlayout::Control>(i);
        QWidget*& widget = m_layoutControls[i];
        // Widgets are looked up in the client by object name and cached. A name with no widget
        // stays null, is searched for again on the next call, and its placement is skipped.
        if (!widget) widget = m_client->findChild<QWidget*>(mainlayout::ControlName(control));
        const mainlayout::Placement& place = layout[control];
        if (!widget) continue;
        // A placement may set the rectangle, the font size, both or neither; any part it leaves
        // unset leaves the widget unchanged.
        if (place.rect) widget->setGeometry(place.rect->toRect());
        if (place.pointSize) {
            QFont font = widget->font();
            font.setPointSizeF(*place.pointSize);
            widget->setFont(font);
        }
    }
    // Values too long for their place show "…" and their whole text as tool tip; the cast
    // box scrolls, with the whole cast as its tool tip.
    for (ElidedLabel* label : m_client->findChildren<ElidedLabel*>()) label->refreshToolTip();
    const mainlayout::Placement& cast = layout[mainlayout::Control::tStar2];
    if (cast.rect && cast.pointSize) {
        // Measured with the cast box's font at its new size and width. When the text fits, the
        // tool tip is cleared.
        const bool castScrolls = WidgetMeasurer(m_tStar2->font())
                                     .wrappedHeight(m_tStar2->toPlainText(), cast.rect->width(),
                                                    *cast.pointSize) > cast.rect->height();
        m_tStar2->setToolTip(castScrolls ? m_tStar2->toPlainText() : QString());
    }
    // An award line wider than the award picture ("Support Actress" at a large size) is
    // drawn a little smaller rather than cut off.
    QFont award = m_tOscar->font();
    qreal widest = 0;
    for (const QString& line : m_tOscar->text().split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetricsF(award).horizontalAdvance(line));
    // Example: a widest line of 120 px in a 100 px label at 12 pt gives 12 * 100 / 120 * 0.95 =
    // 9.5 pt, and the size never goes below 1 pt. Here the font is only ever made smaller.
    if (widest > m_tOscar->width() && award.pointSizeF() > 0) {
        award.setPointSizeF(
            std::max<qreal>(award.pointSizeF() * m_tOscar->width() / widest * 0.95, 1));
        m_tOscar->setFont(award);
    }
}

// The WindowSkinner is created on the first call and reused afterwards. Each setPictures call
// takes the normal picture first and the hover picture second.
void MainWindow::ApplyMainSkin() {
    const SkinState& skin = CurrentSkin();
    m_bkgrnd->setPixmap(QPixmap::fromImage(skin.SkinBackPicture));
    if (!m_skinner) m_skinner = new WindowSkinner(this);
    SkinWindow(*this, *m_skinner, skin);
    m_cmdPrev->setPictures(skinPicture(QStringLiteral("btnPrev.jpg")),
                           skinPicture(QStringLiteral("btnPrevo.jpg")));
    m_cmdMenu->setPictures(skinPicture(QStringLiteral("btnMenu.jpg")),
                           skinPicture(QStringLiteral("btnMenuo.jpg")));
    m_cmdNext->setPictures(skinPicture(QStringLiteral("btnNext.jpg")),
                           skinPicture(QStringLiteral("btnNexto.jpg")));
    m_cmdInfo->setPictures(skinPicture(QStringLiteral("btnInf.jpg")),
                           skinPicture(QStringLiteral("btnInfo.jpg")));
    m_trailPicture = skinPicture(QStringLiteral("btnTrail.jpg"));
    m_trailLitPicture = skinPicture(QStringLiteral("btnTrailo.jpg"));
    // The trailer button's normal picture is the lit one whenever m_tTrailer has text. Both
    // pictures are kept on the window as well.
    m_cmdTrail->setPictures(m_tTrailer->text().isEmpty() ? m_trailPicture : m_trailLitPicture,
                            m_trailLitPicture);
    m_oscar->setPixmap(skinPicture(QStringLiteral("oscar.jpg")));

    applyDiscColours(skinDiscColours());
    const QString text = cssColor(skin.SkinTextColor);
    const QString heading = cssColor(skin.SkinHeadingColor);
    const QString back = cssColor(skin.SkinBackColor);
    // Sets the foreground and background colours; an empty background becomes transparent.
    const auto colour = [](QWidget* w, const QString& fg, const QString& bg = {}) {
        w->setStyleSheet(QStringLiteral("color: %1; background: %2;")
                             .arg(fg, bg.isEmpty() ? QStringLiteral("transparent") : bg));
    };
    colour(m_tLib, heading);
    colour(m_tOscar, text, back);
    // m_out is drawn inverted: text in the back colour on a heading-coloured background, with a
    // 2-pixel border in the back colour.
    m_out->setStyleSheet(
        QStringLiteral("color: %1; background: %2; border: 2px solid %1;").arg(back, heading));
    colour(m_empty, heading);
    m_thumbs->applySkin(text, heading, back, skinPicture(QStringLiteral("btnPrev.jpg")),
                        skinPicture(QStringLiteral("btnPrevo.jpg")),
                        skinPicture(QStringLiteral("btnNext.jpg")),
                        skinPicture(QStringLiteral("btnNexto.jpg")));
    // %1 is the back colour, %2 the text colour and %3 the heading colour. Selected bar and menu
    // items swap to back-coloured text on a heading-coloured background.
    menuBar()->setStyleSheet(
        QStringLiteral("QMenuBar { background: %1; color: %2; }"
                       "QMenuBar::item:selected { background: %3; color: %1; }"
                       "QMenu { background: %1; color: %2; border: 1px solid %3; }"
                       "QMenu::item:selected { background: %3; color: %1; }"
                       "QMenu::item:disabled { color: gray; }")
            .arg(back, text, heading));
    // All three title labels share one bold font, copied from m_title.
    QFont title = m_title->font();
    title.setBold(true);
    for (QLabel* t : {m_title, m_titleSb, m_titleSo}) t->setFont(title);
}

void MainWindow::applyDiscColours(const DiscColours& colours) {
    // One background fill only: the background picture covers the client area.
    // Through the palette, not a style sheet: a style sheet here would reach every dialog
    // opened over the window and stop its controls taking their own skinned palette.
    QPalette backdrop = palette();
    backdrop.setColor(QPalette::Window, QColor(colours.back));
    setPalette(backdrop);
    setAutoFillBackground(true);
    const auto colour = [](QWidget* w, const QString& fg) {
        w->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(fg));
    };
    colour(m_title, colours.title);
    colour(m_titleSb, colours.titleShadow);
    colour(m_titleSo, colours.titleOutline);
    // Captions and values get a transparent background, so the background picture shows behind
    // them.
    for (QLabel* l : {m_lYear, m_lRating, m_lRun, m_lRatio, m_lStar, m_lDir, m_lSynop})
        colour(l, colours.caption);
    for (QLabel* l : {m_tYear, m_tRating, m_tRun, m_tRatio, m_tStar, m_tDir})
        colour(l, colours.value);
    // The cast and synopsis scroll in the window's colours: a handle in a slim groove, no
    // arrow buttons, rather than the platform's light bar.
    const QString scrolling = QStringLiteral(
                                  "QPlainTextEdit { color: %1; background: %2; border: none; }"
                                  "QScrollBar:vertical { background: %2; width: 10px; margin: 0;"
                                  " border: 1px solid %3; border-radius: 4px; }"
                                  "QScrollBar::handle:vertical { background: %3; min-height: 24px;"
                                  " border-radius: 3px; margin: 1px; }"
                                  "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical"
                                  " { height: 0; border: none; }"
                                  "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical"
                                  " { background: none; }")
                                  .arg(colours.boxText, colours.boxBack, colours.handle);
    m_tStar2->setStyleSheet(scrolling);
    m_tSynop->setStyleSheet(scrolling);
}

// SetPrintLook uses this one list both to hide the widgets and to show them again, so the two
// steps always match.
QList<QWidget*> MainWindow::hiddenForPrint() const {
    return {m_cmdPrev, m_cmdMenu, m_cmdNext, m_cmdInfo, m_cmdTrail, m_bkgrnd, m_titleSo};
}

// With normal set to true, the skin colours are always restored, but visibility is restored only
// when the print look was on, so repeated calls leave visibility alone. With false, the listed
// widgets are hidden and dark-on-white colours are applied.
void MainWindow::SetPrintLook(bool normal) {
    if (normal) {
        applyDiscColours(skinDiscColours());
        if (m_printLook) {
            m_printLook = false;
            // Back as the window would show them now: nothing where no disc is shown, and
            // the title's outline only with the title.
            for (QWidget* w : hiddenForPrint()) w->setVisible(m_controlsVisible);
            m_titleSo->setVisible(!m_title->isHidden());
        }
    } else {
        m_printLook = true;
        for (QWidget* w : hiddenForPrint()) w->hide();
        const QString black = QStringLiteral("#000000");
        const QString white = QStringLiteral("#ffffff");
        DiscColours print = skinDiscColours();  // the captions keep the skin's heading colour
        print.back = white;
        print.title = black;
        print.titleShadow = QStringLiteral("#e0e0e0");
        print.value = print.boxText = black;
        print.boxBack = white;
        print.handle = QStringLiteral("#a0a0a0");
        applyDiscColours(print);
    }
    update();
}

// Rebuilds the menu from the names in the skins folder, all in one exclusive group. An entry is
// checked when IsCurrentSkin matches it against the current skin's path.
void MainWindow::BuildSkinsMenu() {
    m_skinsMenu->clear();
    auto* group = new QActionGroup(m_skinsMenu);
    const QStringList names = ListSkinNames(SkinsFolder());
    for (const QString& name : names)
        addSkinItem(name, group)->setChecked(IsCurrentSkin(name, CurrentSkin().SkinPath));
}

QAction* MainWindow::addSkinItem(const QString& name, QActionGroup* group) {
    // The index is the position the new action will take, so its object name and chooseSkin's
    // argument match its place. For example, the fourth item gets 3 and the name mnuSkin3.
    const int index = static_cast<int>(m_skinsMenu->actions().size());
    QAction* item = m_skinsMenu->addAction(name);
    item->setObjectName(QStringLiteral("mnuSkin%1").arg(index));
    item->setCheckable(true);
    if (group) group->addAction(item);
    connect(item, &QAction::triggered, this, [this, index] { chooseSkin(index); });
    return item;
}

QStringList MainWindow::skinMenuNames() const {
    QStringList names;
    for (const QAction* item : m_skinsMenu->actions()) names << item->text();
    return names;
}

// A name already in the menu is chosen by its index. Otherwise the name is appended, joining the
// first item's group or a new group when the menu is empty, and is chosen at an index equal to the
// old item count.
void MainWindow::ChooseInstalledSkin(const QString& name) {
    const QList<QAction*> items = m_skinsMenu->actions();
    for (qsizetype i = 0; i < items.size(); ++i)
        if (items[i]->text() == name) return chooseSkin(static_cast<int>(i));
    QActionGroup* group =
        items.isEmpty() ? new QActionGroup(m_skinsMenu) : items.first()->actionGroup();
    addSkinItem(name, group);
    chooseSkin(static_cast<int>(items.size()));
}

void MainWindow::chooseSkin(int index) {
    const QList<QAction*> items = m_skinsMenu->actions();
    // An index outside the menu is ignored.
    if (index < 0 || index >= items.size()) return;
    const QScreen* shown = screen();
    // Without a screen, a size of 1920 by 1080 is passed instead.
    ChooseSkin(CurrentSkin(), items[index]->text(), shown ? shown->size() : QSize(1920, 1080));
    // Check marks are also set by hand, so the chosen entry ends up checked even when it belongs
    // to no group.
    for (qsizetype i = 0; i < items.size(); ++i) items[i]->setChecked(i == index);
    ApplyMainSkin();
    show();
}
