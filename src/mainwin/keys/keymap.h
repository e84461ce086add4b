#pragma once

#include "mainwin/keys/typeahead.h"

#include <QChar>
#include <QString>
#include <Qt>

// What a key pressed in the main window does. The rules are written in the key codes the
// remote controls and keyboards of the catalogue's users send (the codes below); Qt's keys
// are turned into them in one table, KeyStrokeFromQt.

namespace keycode {
inline constexpr int Backspace = 8;
inline constexpr int Tab = 9;
inline constexpr int Enter = 13;
inline constexpr int Escape = 27;
inline constexpr int Space = 32;
inline constexpr int PageUp = 33;
inline constexpr int PageDown = 34;
inline constexpr int End = 35;
inline constexpr int Home = 36;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Insert = 45;
inline constexpr int Delete = 46;
inline constexpr int Digit0 = 48;  // digits 48-57; the remote's number buttons send them
inline constexpr int Digit1 = 49;
inline constexpr int Digit9 = 57;
inline constexpr int AfterDigits = 58;  // reaches the remote commands, which do nothing with it
inline constexpr int LetterA = 65;      // letters 65-90, as capitals
inline constexpr int LetterZ = 90;
inline constexpr int F1 = 112;  // F1-F12: 112-123
inline constexpr int VolumeDown = 174;
inline constexpr int VolumeUp = 175;
inline constexpr int NextTrack = 176;
inline constexpr int PreviousTrack = 177;
}  // namespace keycode

// A key as the key map sees it: its code, and the character it adds to the title search
// (null for keys that type nothing: arrows, function keys, media buttons).
struct KeyStroke {
    int code = 0;
    QChar character;

    // A key known only by its code: letters and digits type themselves, nothing else does.
    static KeyStroke fromCode(int code);
    bool operator==(const KeyStroke&) const = default;
};

// The key of a Qt key event. Keys without a code of their own (punctuation, letters
// outside A-Z) get code 0 and type the character Qt names them by.
KeyStroke KeyStrokeFromQt(int qtKey);

// The window's state the rules look at.
struct KeyContext {
    MainView view = MainView::Normal;
    bool remote = false;            // the Remote setting is "1"
    bool slideShowRunning = false;  // Timer1 is enabled
    QString windowCaption;          // for Esc: the complete list is not reopened over itself
};

enum class KeyAction {
    None,
    PrevDVD,          // with keyCode: previous disc, or cell/page in the thumbnail view
    NextDVD,          // with keyCode
    ShowFirst,        // first disc, or first page
    ShowLast,         // last disc, or last page
    SynopsisToStart,  // caret of tSynop before its first character
    SynopsisToEnd,    // caret of tSynop after its last character
    DeleteDVD,
    ShowThumbView,
    ShowNormalView,
    // Esc: FillThumbPage (true, the complete list) in the thumbnail view, ShowDVD with the
    // complete list in the normal view.
    ShowCompleteList,
    StopSlideShow,    // Esc during a show; SlidePaused stays as it is
    PauseSlideShow,   // Space during a show: stop it and set SlidePaused
    ResumeSlideShow,  // Space after a pause: enable Timer1 with its last interval
    // Remote number buttons; each window opens modally over the main window.
    OpenDVDMenu,         // 1: frmMenu
    FindTrailers,        // 2: trailer search for the highlighted cell's label in the
                         //    thumbnail view, the caption of `title` in the normal view
    OpenAdditionalInfo,  // 3: frmAddInfo
    OpenSearch,          // 4: frmSearch
    CheckOutIn,          // 5
    OpenHistory,         // 6: frmHistory
    OpenSlideShow,       // 7: frmTime
    OpenSettings,        // 8: frmSet
    OpenPrint,           // 9: frmPrint
    TypeAhead,           // with character; through MainKeyMap also with searchText
};

struct KeyCommand {
    KeyAction action = KeyAction::None;
    int keyCode = 0;     // PrevDVD / NextDVD: the code to pass on
    QChar character;     // TypeAhead: the character typed
    QString searchText;  // TypeAhead through MainKeyMap: the whole text to look for

    bool operator==(const KeyCommand&) const = default;
};

// The main window's key-down rules. Nothing happens while Shift, Ctrl or Alt is held:
// those keys belong to the menu shortcuts. slidePaused: the show was paused with Space.
KeyCommand DispatchMainKey(const KeyStroke& key, Qt::KeyboardModifiers modifiers,
                           const KeyContext& context, bool slidePaused);

// The key map the main window holds: the rules above with their state, the pause of the
// slide show and the title search typed so far.
class MainKeyMap {
public:
    explicit MainKeyMap(TypeAhead::Clock clock = TypeAhead::SteadyClock());

    // The command for a key, with the state brought up to date: a pause or resume of the
    // slide show changes slidePaused(), a type-ahead key the search text.
    KeyCommand keyDown(const KeyStroke& key, Qt::KeyboardModifiers modifiers,
                       const KeyContext& context);

    bool slidePaused() const { return m_slidePaused; }
    const TypeAhead& typeAhead() const { return m_typeAhead; }

private:
    TypeAhead m_typeAhead;
    bool m_slidePaused = false;
};
