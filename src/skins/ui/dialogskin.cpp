/*
 * Puts the current skin on dialogs and message boxes. SkinDialog attaches a WindowSkinner owned by
 * the dialog and gives its buttons the "btn" pictures. SkinMessageBox builds on SkinDialog, copies
 * the window palette to the box's controls and widens the box with a spacer row. The colour
 * helpers read CurrentSkin, so they give the colours of whichever skin was loaded last.
 */
#include "skins/ui/dialogskin.h"

#include "shell/ui/windowplacement.h"
#include "skins/colorfile.h"
#include "skins/skinstate.h"
#include "skins/ui/skinnedbutton.h"
#include "skins/ui/skinwindow.h"
#include "skins/ui/windowskinner.h"

#include <QCalendarWidget>
#include <QColor>
#include <QDateEdit>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

// The skinner is parented to the dialog, so Qt deletes it together with the dialog.
void SkinDialog(QWidget& dialog, const QList<SkinnedButton*>& buttons) {
    // The window's skinner goes with it; the look it gives stays on the window.
    auto* skinner = new WindowSkinner(&dialog);
    SkinWindow(dialog, *skinner);
    for (SkinnedButton* button : buttons) SkinImageButton(*button, QStringLiteral("btn"));
}

namespace {

// The width of the narrowest skinned dialog, in twips.
constexpr int kLeastMessageWidthTwips = 5400;

}  // namespace

void SkinMessageBox(QMessageBox& box) {
    // SkinPath stays empty until a skin has been loaded into the state, so before that the box
    // keeps the toolkit's look.
    if (CurrentSkin().SkinPath.isEmpty()) return;
    SkinDialog(box, {});
    // Runs after SkinDialog, so each control gets a copy of the box's palette as it is at that
    // point.
    GiveControlsWindowPalette(box);
    // The box fixes its own size from its layout, so the least width goes into the layout.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        // Both the box's margins and the grid's margins are taken off, so the spacer plus the
        // margins add up to the least width.
        const int margins = box.contentsMargins().left() + box.contentsMargins().right() +
                            grid->contentsMargins().left() + grid->contentsMargins().right();
        const int least = TwipsToPixels(kLeastMessageWidthTwips, box.logicalDpiX()) - margins;
        // A new row below all existing rows, spanning every column, with a fixed height of zero,
        // so it adds width and no height. std::max keeps the width from going negative when the
        // margins are wider than the least width.
        grid->addItem(
            new QSpacerItem(std::max(least, 0), 0, QSizePolicy::Fixed, QSizePolicy::Fixed),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
}

void GiveControlsWindowPalette(QWidget& window) {
    // findChildren searches the whole tree. Child windows are skipped, so they keep their own
    // palettes.
    for (QWidget* control : window.findChildren<QWidget*>())
        if (!control->isWindow()) control->setPalette(window.palette());
}

void SetPaletteRole(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    // Starts from the widget's current palette, so only the one role changes.
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

SkinColors CurrentSkinColors() {
    const SkinState& skin = CurrentSkin();
    return {SkinColorToQColor(skin.SkinHeadingColor), SkinColorToQColor(skin.SkinTextColor),
            SkinColorToQColor(skin.SkinBackColor)};
}

void SkinCalendar(QDateEdit& picker, const QColor& textColor) {
    QCalendarWidget* calendar = picker.calendarWidget();
    // A picker without a calendar widget is left as it is.
    if (!calendar) return;
    const SkinColors colors = CurrentSkinColors();
    // Both Base and Window are set, so the background colour shows behind the calendar's view and
    // behind its frame.
    SetPaletteRole(calendar, QPalette::Base, colors.back);
    SetPaletteRole(calendar, QPalette::Window, colors.back);
    SetPaletteRole(calendar, QPalette::Highlight, colors.heading);
    SetPaletteRole(calendar, QPalette::Text, textColor);
    SetPaletteRole(calendar, QPalette::WindowText, textColor);
}
