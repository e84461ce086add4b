/*
 * Installs event filters that turn a dialog control's key presses into remote-control effects.
 * Each filter is parented to its control and asks the rule function for its kind what a press
 * does; for fields and lists it reads the Remote setting at every press. The filter then swallows
 * the press and carries out the effect: it types Tab, Shift+Tab or Space into the window, moves
 * the focus to a named control, or clicks a check box. The rule functions take only the key, the
 * modifiers and the setting, so they can be checked without widgets.
 */
#include "shell/ui/remotekeys.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Only these three leave a key alone. Keypad or Meta modifiers do not, so a keypad Down still
// moves like Down.
constexpr Qt::KeyboardModifiers kHeld = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;

// Read from the file at every press, so a change made in the settings window takes effect at once
// in dialogs that are already open.
bool remoteSetting() {
    return setting::Remote.read();
}

// A lone press of any of these never toggles a check box.
bool isModifierKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
            return true;
        default:
            return false;
    }
}

// Types a key into the dialog as if from the keyboard. Tab and Shift+Tab go to the
// window, which moves the focus along its tab order from the focused control (a date
// picker given Tab itself would only step to its next field); Space goes to the focused
// control.
void typeKey(QWidget& from, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QWidget* window = from.window();
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    // Falls back to the control the key came from when the window has no focused widget.
    QPointer<QWidget> target = tab ? window : window->focusWidget();
    if (!target) target = &from;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(target, &press);
    // The press can close or destroy the target, for example Space on a button that ends the
    // dialog; the QPointer then reads null and no release is sent.
    if (!target) return;
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(target, &release);
}

enum class Kind { Field, List, CheckBox };

class RemoteKeyFilter final : public QObject {
public:
    RemoteKeyFilter(QWidget& control, Kind kind, QWidget* left = nullptr, QWidget* right = nullptr)
        : QObject(&control), m_control(control), m_kind(kind), m_left(left), m_right(right) {}

protected:
    // Only presses on the control itself are handled; its key releases always pass on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_control || event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        const RemoteKeyEffect effect = effectOf(*key);
        switch (effect) {
            case RemoteKeyEffect::PassOn:
                return false;
            case RemoteKeyEffect::SendTab:
                typeKey(m_control, Qt::Key_Tab, {}, {});
                break;
            case RemoteKeyEffect::SendBackTab:
                typeKey(m_control, Qt::Key_Backtab, Qt::ShiftModifier, {});
                break;
            case RemoteKeyEffect::SendSpace:
                typeKey(m_control, Qt::Key_Space, {}, QStringLiteral(" "));
                break;
            case RemoteKeyEffect::FocusLeft:
                if (m_left) m_left->setFocus(Qt::OtherFocusReason);
                break;
            case RemoteKeyEffect::FocusRight:
                if (m_right) m_right->setFocus(Qt::OtherFocusReason);
                break;
            case RemoteKeyEffect::Toggle:
                // A held key toggles once.
                if (!key->isAutoRepeat()) static_cast<QAbstractButton&>(m_control).click();
                break;
        }
        // The original press is consumed for every effect except PassOn.
        return true;
    }

private:
    RemoteKeyEffect effectOf(const QKeyEvent& key) const {
        switch (m_kind) {
            case Kind::Field:
                return RemoteKeys(key.key(), key.modifiers(), remoteSetting());
            case Kind::List:
                // The targets are QPointers. Once both are destroyed, Left and Right fall back to
                // Shift+Tab and Tab; with only one gone, its key is swallowed and the focus stays
                // where it is.
                return RemoteListKeys(key.key(), key.modifiers(), remoteSetting(),
                                      m_left != nullptr || m_right != nullptr);
            case Kind::CheckBox:
                return RemoteCheckBoxKeys(key.key(), key.modifiers());
        }
        // Reached only for a value outside the enum.
        return RemoteKeyEffect::PassOn;
    }

    QWidget& m_control;
    Kind m_kind;
    // Weak pointers, so a target destroyed before the control reads null instead of dangling.
    QPointer<QWidget> m_left, m_right;
};

void install(QWidget& control, Kind kind, QWidget* left = nullptr, QWidget* right = nullptr) {
    // The filter's parent is the control, so it is deleted along with it.
    control.installEventFilter(new RemoteKeyFilter(control, kind, left, right));
}

}  // namespace

RemoteKeyEffect RemoteKeys(int qtKey, Qt::KeyboardModifiers modifiers, bool remote) {
    // With Remote on, Down gives SendTab; Ctrl+Down, or any key with Remote off, gives PassOn.
    if (!remote || (modifiers & kHeld)) return RemoteKeyEffect::PassOn;
    switch (qtKey) {
        case Qt::Key_Up:
        case Qt::Key_MediaPrevious:
            return RemoteKeyEffect::SendBackTab;
        case Qt::Key_Down:
        case Qt::Key_MediaNext:
            return RemoteKeyEffect::SendTab;
        case Qt::Key_VolumeDown:
        case Qt::Key_VolumeUp:
            return RemoteKeyEffect::SendSpace;
        default:
            return RemoteKeyEffect::PassOn;
    }
}

RemoteKeyEffect RemoteListKeys(int qtKey, Qt::KeyboardModifiers modifiers, bool remote,
                               bool directTargets) {
    if (!remote || (modifiers & kHeld)) return RemoteKeyEffect::PassOn;
    // Up and Down pass on here, so they still move through the list's rows.
    switch (qtKey) {
        case Qt::Key_Left:
            return directTargets ? RemoteKeyEffect::FocusLeft : RemoteKeyEffect::SendBackTab;
        case Qt::Key_Right:
            return directTargets ? RemoteKeyEffect::FocusRight : RemoteKeyEffect::SendTab;
        default:
            return RemoteKeyEffect::PassOn;
    }
}

RemoteKeyEffect RemoteCheckBoxKeys(int qtKey, Qt::KeyboardModifiers modifiers) {
    // Shift is not checked: Shift+A toggles, while Shift+Tab arrives as Backtab and passes on.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier)) return RemoteKeyEffect::PassOn;
    switch (qtKey) {
        case Qt::Key_MediaNext:
            return RemoteKeyEffect::SendTab;
        case Qt::Key_MediaPrevious:
            return RemoteKeyEffect::SendBackTab;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return RemoteKeyEffect::PassOn;
        default:
            // So "A" or Space toggles the box, while a lone Shift press passes on.
            return isModifierKey(qtKey) ? RemoteKeyEffect::PassOn : RemoteKeyEffect::Toggle;
    }
}

void InstallRemoteKeys(QWidget& control) {
    install(control, Kind::Field);
}

void InstallRemoteListKeys(QWidget& list) {
    install(list, Kind::List);
}

void InstallRemoteListKeys(QWidget& list, QWidget& leftTarget, QWidget& rightTarget) {
    install(list, Kind::List, &leftTarget, &rightTarget);
}

void InstallCheckBoxKeys(QAbstractButton& box) {
    install(box, Kind::CheckBox);
}
