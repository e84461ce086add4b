#pragma once

#include "shell/placement.h"
#include "skins/ui/dialogskin.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSize>

#include <initializer_list>
#include <optional>

class SkinnedButton;

// What the program's dialogs share: modal, in the skin's look, opening where they closed
// last time, kept to their size rule while resized, their controls placed again at each
// size, and the remote's keys on the controls that take them. A window gives its own
// controls, its numbers and, where it has one, its size rule.
class SkinnedDialog : public QDialog {
    Q_OBJECT
public:
    // The title bar the window gets.
    enum class Frame {
        Standard,   // the system's, unchanged; a fixed-size dialog sets its own
        CloseOnly,  // resizable, with a close box but no minimise and maximise buttons
    };
    // Whether the controls take the skinned window's palette, which a style sheet above the
    // window would otherwise keep from them.
    enum class ControlPalette { FromWindow, KeepOwn };

    ~SkinnedDialog() override;

    // Closing saves the placement, when the window keeps one.
    void done(int result) override;

protected:
    // A modal dialog named `name`; with a placement family, each activation restores the
    // place (and size) saved by the last close.
    SkinnedDialog(QWidget* parent, const QString& name, std::optional<PlacementFamily> placement,
                  Frame frame);

    // Puts the skin on the window and on its command buttons, and returns the skin's colours
    // for the window's own controls.
    SkinColors skin(const QList<SkinnedButton*>& buttons,
                    ControlPalette palette = ControlPalette::FromWindow);

    // The control that takes the focus whenever the window becomes active.
    void focusOnActivation(QWidget& control, Qt::FocusReason reason = Qt::ActiveWindowFocusReason);

    // The remote's keys on these controls, each by its kind: a list view leaves by Left and
    // Right, a check box toggles, any other control steps on by Up and Down.
    void useRemoteKeys(std::initializer_list<QWidget*> controls);

    // Sizes in twips at the window's resolution.
    QSize pixelsOf(int widthTwips, int heightTwips) const;
    int pixelsWide(int widthTwips) const;
    int pixelsHigh(int heightTwips) const;

    // Puts the controls in place for the window's current size.
    virtual void placeControls() = 0;
    // The outer size (frame included) a window resized to `outer` must take instead; none
    // when it may keep it. The corrected size places the controls.
    virtual std::optional<QSize> sizeRule(QSize outer) const;

    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool keepSizeRule();

    const std::optional<PlacementFamily> m_placement;
    QPointer<QWidget> m_focusOnActivation;
    Qt::FocusReason m_focusReason = Qt::ActiveWindowFocusReason;
    bool m_correcting = false;
};

// The size rule of a window with a least outer height: a lower one is raised to it, its width
// kept.
std::optional<QSize> KeepLeastHeight(QSize outer, int leastHeight);
