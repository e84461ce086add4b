/*
 * Turns a key press in the main window into one KeyCommand. KeyStrokeFromQt first maps a Qt key to
 * the catalogue's code through kNamedKeys and the digit, letter and F-key ranges; DispatchMainKey
 * then picks the action from that code, the view, the slide-show state and the Remote setting,
 * changing nothing. MainKeyMap::keyDown wraps DispatchMainKey and is where the state changes: it
 * records a pause or resume by Space and feeds typed characters to its TypeAhead, so the same key
 * can give a different command depending on the keys before it.
 */
#include "mainwin/keys/keymap.h"

#include "mainwin/discview.h"

#include <array>
#include <utility>

namespace {

// Qt's keys that have a code of their own. Letters, digits and F-keys follow below.
constexpr std::array<std::pair<int, int>, 21> kNamedKeys = {{
    {Qt::Key_Backspace, keycode::Backspace},
    {Qt::Key_Tab, keycode::Tab},
    {Qt::Key_Backtab, keycode::Tab},
    {Qt::Key_Return, keycode::Enter},
    {Qt::Key_Enter, keycode::Enter},
    {Qt::Key_Escape, keycode::Escape},
    {Qt::Key_Space, keycode::Space},
    {Qt::Key_PageUp, keycode::PageUp},
    {Qt::Key_PageDown, keycode::PageDown},
    {Qt::Key_End, keycode::End},
    {Qt::Key_Home, keycode::Home},
    {Qt::Key_Left, keycode::Left},
    {Qt::Key_Up, keycode::Up},
    {Qt::Key_Right, keycode::Right},
    {Qt::Key_Down, keycode::Down},
    {Qt::Key_Insert, keycode::Insert},
    {Qt::Key_Delete, keycode::Delete},
    {Qt::Key_VolumeDown, keycode::VolumeDown},
    {Qt::Key_VolumeUp, keycode::VolumeUp},
    {Qt::Key_MediaNext, keycode::NextTrack},
    {Qt::Key_MediaPrevious, keycode::PreviousTrack},
}};

// Digit and letter codes equal their character codes, which lets fromCode turn the code straight
// into the character typed.
bool typesItself(int code) {
    return (code >= keycode::Digit0 && code <= keycode::Digit9) ||
           (code >= keycode::LetterA && code <= keycode::LetterZ);
}

KeyCommand command(KeyAction action, int keyCode = 0) {
    return {action, keyCode, {}, {}};
}

// Reached only for codes isRemoteKey accepts: 49-58 and the two track keys; 58 takes the default.
KeyCommand remoteCommand(int code) {
    switch (code) {
        case 49:
            return command(KeyAction::OpenDVDMenu);
        case 50:
            return command(KeyAction::FindTrailers);
        case 51:
            return command(KeyAction::OpenAdditionalInfo);
        case 52:
            return command(KeyAction::OpenSearch);
        case 53:
            return command(KeyAction::CheckOutIn);
        case 54:
            return command(KeyAction::OpenHistory);
        case 55:
            return command(KeyAction::OpenSlideShow);
        case 56:
            return command(KeyAction::OpenSettings);
        case 57:
            return command(KeyAction::OpenPrint);
        case keycode::NextTrack:
            return command(KeyAction::ShowLast);
        case keycode::PreviousTrack:
            return command(KeyAction::ShowFirst);
        default:
            return command(KeyAction::None);  // 58
    }
}

bool isRemoteKey(int code) {
    // The range starts at Digit1, so 0 still types itself even with Remote on.
    return (code >= keycode::Digit1 && code <= keycode::AfterDigits) ||
           code == keycode::NextTrack || code == keycode::PreviousTrack;
}

}  // namespace

KeyStroke KeyStroke::fromCode(int code) {
    // Example: 65 gives 'A'; 112 (F1) gives a null character.
    return {code, typesItself(code) ? QChar(code) : QChar()};
}

KeyStroke KeyStrokeFromQt(int qtKey) {
    // The table is searched first, so Backtab and both Return keys get their named codes before
    // any range test.
    for (const auto& [key, code] : kNamedKeys)
        if (key == qtKey) return {code, QChar()};
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return KeyStroke::fromCode(keycode::Digit0 + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return KeyStroke::fromCode(keycode::LetterA + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return {keycode::F1 + (qtKey - Qt::Key_F1), QChar()};
    // Other printable keys are named by their (capital) character; Qt's special keys lie
    // far above the characters.
    if (qtKey > 0x20 && qtKey <= 0xFFFF) {
        const QChar c(qtKey);
        if (c.isPrint() && !c.isSpace()) return {0, c.toUpper()};
    }
    // Any other key has code 0 and no character, which DispatchMainKey turns into None.
    return {};
}

KeyCommand DispatchMainKey(const KeyStroke& key, Qt::KeyboardModifiers modifiers,
                           const KeyContext& context, bool slidePaused) {
    // Only Shift, Ctrl and Alt block; other modifiers such as the keypad flag let the key through.
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return {};
    const bool thumbs = context.view == MainView::Thumbnail;
    switch (key.code) {
        case keycode::Right:
        case keycode::PageDown:
            return command(KeyAction::NextDVD, key.code);
        case keycode::Left:
        case keycode::PageUp:
            return command(KeyAction::PrevDVD, key.code);
        case keycode::Down:
            // In the normal view Up and Down move the synopsis caret instead of changing disc.
            return thumbs ? command(KeyAction::NextDVD, key.code)
                          : command(KeyAction::SynopsisToEnd);
        case keycode::Up:
            return thumbs ? command(KeyAction::PrevDVD, key.code)
                          : command(KeyAction::SynopsisToStart);
        case keycode::Home:
            return command(KeyAction::ShowFirst);
        case keycode::End:
            return command(KeyAction::ShowLast);
        case keycode::Delete:
            return command(KeyAction::DeleteDVD);
        case keycode::Enter:
            return command(thumbs ? KeyAction::ShowNormalView : KeyAction::ShowThumbView);
        case keycode::Escape:
            if (context.slideShowRunning) return command(KeyAction::StopSlideShow);
            // Esc does nothing when the complete list is already shown.
            if (context.windowCaption.startsWith(kCompleteListCaption)) return {};
            return command(KeyAction::ShowCompleteList);
        case keycode::Tab:
            return {};
        case keycode::Space:
            // Space never starts a show that was not paused by Space.
            if (context.slideShowRunning) return command(KeyAction::PauseSlideShow);
            // A paused show resumes only while it is not running; with no recorded pause, Space
            // does nothing.
            if (slidePaused) return command(KeyAction::ResumeSlideShow);
            return {};
        default:
            break;
    }
    // Checked after the switch, so with Remote on the digits 1-9 open windows instead of typing;
    // with it off the track keys have no character and give None.
    if (context.remote && isRemoteKey(key.code)) return remoteCommand(key.code);
    if (key.character.isNull()) return {};
    // keyCode stays 0 and searchText empty here; MainKeyMap::keyDown fills searchText.
    return {KeyAction::TypeAhead, 0, key.character, {}};
}

MainKeyMap::MainKeyMap(TypeAhead::Clock clock) : m_typeAhead(std::move(clock)) {}

KeyCommand MainKeyMap::keyDown(const KeyStroke& key, Qt::KeyboardModifiers modifiers,
                               const KeyContext& context) {
    // The pause is read before it is updated, so a Space that pauses a running show sets the flag
    // only after the command is chosen.
    KeyCommand result = DispatchMainKey(key, modifiers, context, m_slidePaused);
    switch (result.action) {
        case KeyAction::PauseSlideShow:
            m_slidePaused = true;
            break;
        case KeyAction::ResumeSlideShow:
            m_slidePaused = false;
            break;
        case KeyAction::TypeAhead:
            // The command carries the whole text gathered so far, not just the new character.
            result.searchText = m_typeAhead.add(result.character);
            break;
        default:
            break;
    }
    return result;
}
