#pragma once

#include <Qt>

class QAbstractButton;
class QWidget;

// The remote control in the dialogs. With the Remote setting "1" and no modifier held,
// the remote's buttons move through a dialog as Tab and Shift+Tab would, and press its
// controls as Space would; otherwise every key is left to the control. The buttons are
// Qt's keys: Up and previous track, Down and next track, volume down and up.

// What a key does to a control of a dialog.
enum class RemoteKeyEffect {
    PassOn,       // the control gets the key as usual
    SendTab,      // Tab is typed instead: focus to the next control
    SendBackTab,  // Shift+Tab is typed instead: focus to the previous control
    SendSpace,    // Space is typed instead: presses or toggles the focused control
    FocusLeft,    // focus straight to the control named for Left (the skin list)
    FocusRight,   // focus straight to the control named for Right
    Toggle,       // the check box switches between on and off
};

// Text boxes, combo boxes and date pickers: Up / previous track → Shift+Tab, Down / next
// track → Tab, volume down / up → Space.
RemoteKeyEffect RemoteKeys(int qtKey, Qt::KeyboardModifiers modifiers, bool remote);
// List views: Left → Shift+Tab, Right → Tab; with directTargets, Left and Right move the
// focus straight to the controls named for them.
RemoteKeyEffect RemoteListKeys(int qtKey, Qt::KeyboardModifiers modifiers, bool remote,
                               bool directTargets = false);
// Check boxes, whatever the Remote setting holds: next track → Tab, previous track →
// Shift+Tab, any other key toggles the box. Keys a dialog needs for itself pass on:
// Tab, Enter and Esc, Ctrl and Alt combinations, and lone modifier keys.
RemoteKeyEffect RemoteCheckBoxKeys(int qtKey, Qt::KeyboardModifiers modifiers);

// Event filters that apply the rules above to a control, reading the Remote setting at
// each key. "Typed" keys go to the dialog's focused control, so the dialog's own tab
// order decides where the focus goes. The filter lives as long as the control.
void InstallRemoteKeys(QWidget& control);
void InstallRemoteListKeys(QWidget& list);
void InstallRemoteListKeys(QWidget& list, QWidget& leftTarget, QWidget& rightTarget);
void InstallCheckBoxKeys(QAbstractButton& box);
