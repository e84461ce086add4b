/*
 * Holds the behaviour every dialog shares. The constructor sets modality and the frame, skin()
 * styles the window and its buttons, each activation moves the focus and restores the saved
 * placement, and done() saves the placement. Each resize first asks the subclass's sizeRule
 * whether the outer size must change. Only a size the rule accepts goes on to placeControls.
 */
#include "skins/ui/skinneddialog.h"

#include "shell/ui/remotekeys.h"
#include "shell/ui/windowplacement.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QEvent>

SkinnedDialog::SkinnedDialog(QWidget* parent, const QString& name,
                             std::optional<PlacementFamily> placement, Frame frame)
    : QDialog(parent), m_placement(placement) {
    setObjectName(name);
    setModal(true);
    // With Standard, the window flags stay as QDialog sets them.
    if (frame == Frame::CloseOnly)
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                       Qt::WindowCloseButtonHint);
}

SkinnedDialog::~SkinnedDialog() = default;

SkinColors SkinnedDialog::skin(const QList<SkinnedButton*>& buttons, ControlPalette palette) {
    SkinDialog(*this, buttons);
    if (palette == ControlPalette::FromWindow) GiveControlsWindowPalette(*this);
    return CurrentSkinColors();
}

void SkinnedDialog::focusOnActivation(QWidget& control, Qt::FocusReason reason) {
    // QPointer clears itself when the control is deleted, so activation then skips it.
    m_focusOnActivation = &control;
    m_focusReason = reason;
}

void SkinnedDialog::useRemoteKeys(std::initializer_list<QWidget*> controls) {
    for (QWidget* control : controls) {
        // Item views are tested first, then check boxes; every other control gets the generic
        // keys.
        if (qobject_cast<QAbstractItemView*>(control))
            InstallRemoteListKeys(*control);
        else if (auto* box = qobject_cast<QCheckBox*>(control))
            InstallCheckBoxKeys(*box);
        else
            InstallRemoteKeys(*control);
    }
}

QSize SkinnedDialog::pixelsOf(int widthTwips, int heightTwips) const {
    return {TwipsToPixels(widthTwips, logicalDpiX()), TwipsToPixels(heightTwips, logicalDpiY())};
}

int SkinnedDialog::pixelsWide(int widthTwips) const {
    return TwipsToPixels(widthTwips, logicalDpiX());
}

int SkinnedDialog::pixelsHigh(int heightTwips) const {
    return TwipsToPixels(heightTwips, logicalDpiY());
}

std::optional<QSize> SkinnedDialog::sizeRule(QSize) const {
    return std::nullopt;
}

bool SkinnedDialog::keepSizeRule() {
    const QSize outer = frameGeometry().size();
    const std::optional<QSize> corrected = sizeRule(outer);
    if (!corrected) return false;
    // The rule speaks of the outer size; the window is resized by its inner size.
    m_correcting = true;
    // Subtracts the frame's extra size from the corrected outer size. For example, an outer size
    // of 420x330 around an inner 400x300, with the rule asking for 420x360, resizes to 400x330.
    resize(*corrected - (outer - size()));
    m_correcting = false;
    return true;
}

void SkinnedDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // When the rule corrected the size, placing the controls is left to the resize that the
    // correction causes.
    if (!m_correcting && keepSizeRule()) return;  // the corrected resize places them
    placeControls();
}

bool SkinnedDialog::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        if (m_focusOnActivation) m_focusOnActivation->setFocus(m_focusReason);
        // Runs on every activation, not only the first, so a saved placement is applied each time
        // the window becomes active.
        if (m_placement) RestoreDialogPlacement(*this, *m_placement);
    }
    return QDialog::event(event);
}

void SkinnedDialog::done(int result) {
    if (m_placement) SaveWindowPlacement(*this, *m_placement);
    QDialog::done(result);
}

std::optional<QSize> KeepLeastHeight(QSize outer, int leastHeight) {
    // A height at or above the least passes unchanged. For example, (500x200, 240) gives 500x240,
    // and (500x260, 240) gives none.
    if (outer.height() >= leastHeight) return std::nullopt;
    return QSize(outer.width(), leastHeight);
}
