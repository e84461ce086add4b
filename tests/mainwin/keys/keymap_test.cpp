/*
 * Checks how the main window turns keys into commands. DispatchMainKey takes a KeyStroke, the
 * modifiers, a KeyContext (view, remote mode, running show, window caption) and a paused flag, and
 * returns a KeyCommand. KeyStrokeFromQt turns Qt key numbers into the codes and characters that
 * the dispatch tables use. MainKeyMap wraps the dispatch and keeps two things between calls: the
 * slide-show pause flag, and a TypeAhead buffer whose time gaps come from an injected millisecond
 * clock. Most tests are tables of cases, and each case names itself in the failure message.
 */
#include "mainwin/keys/keymap.h"
#include "mainwin/discview.h"

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print a KeyCommand when EXPECT_EQ fails. The action is printed as its integer and the
// character as its Unicode value, so a wrong key is readable in the log.
void PrintTo(const KeyCommand& c, std::ostream* out) {
    *out << "action " << static_cast<int>(c.action) << " code " << c.keyCode << " char "
         << int(c.character.unicode()) << " text \"" << c.searchText.toStdString() << '"';
}

namespace {

// Short aliases keep each table row on one line.
constexpr auto N = MainView::Normal;
constexpr auto T = MainView::Thumbnail;
// A caption that differs from kCompleteListCaption, so Esc is expected to reopen the complete list
// under it.
const QString kOtherCaption = QStringLiteral("Shelvio:   Rated R   (3)");

// Builds a command with no character and no search text. keyCode defaults to 0; in the table only
// NextDVD and PrevDVD expect the pressed code to be carried along.
KeyCommand cmd(KeyAction action, int keyCode = 0) {
    return {action, keyCode, {}, {}};
}
// Search text is left empty because DispatchMainKey only reports the character. MainKeyMap is what
// fills searchText (see the typing test below).
KeyCommand typed(char c) {
    return {KeyAction::TypeAhead, 0, QLatin1Char(c), {}};
}

// One table row. The paused flag is kept apart from the KeyContext fields because it is passed as
// its own argument, as MainKeyMap keeps it itself.
struct Case {
    const char* what;
    int code;
    Qt::KeyboardModifiers modifiers;
    MainView view;
    bool remote;
    bool running;
    bool paused;
    QString caption;
    KeyCommand expected;
};

TEST(KeyMap, EveryKeyOfTheMainWindow) {
    // Default-constructed flags mean no modifier is held.
    const Qt::KeyboardModifiers none;
    const Case cases[] = {
        {"Right", 39, none, N, false, false, false, {}, cmd(KeyAction::NextDVD, 39)},
        {"Right thumbs", 39, none, T, false, false, false, {}, cmd(KeyAction::NextDVD, 39)},
        {"PgDn", 34, none, N, false, false, false, {}, cmd(KeyAction::NextDVD, 34)},
        {"PgDn thumbs", 34, none, T, false, false, false, {}, cmd(KeyAction::NextDVD, 34)},
        {"Left", 37, none, N, false, false, false, {}, cmd(KeyAction::PrevDVD, 37)},
        {"PgUp thumbs", 33, none, T, false, false, false, {}, cmd(KeyAction::PrevDVD, 33)},
        {"Down scrolls", 40, none, N, false, false, false, {}, cmd(KeyAction::SynopsisToEnd)},
        {"Down thumbs", 40, none, T, false, false, false, {}, cmd(KeyAction::NextDVD, 40)},
        {"Up scrolls", 38, none, N, false, false, false, {}, cmd(KeyAction::SynopsisToStart)},
        {"Up thumbs", 38, none, T, false, false, false, {}, cmd(KeyAction::PrevDVD, 38)},
        {"Home", 36, none, T, false, false, false, {}, cmd(KeyAction::ShowFirst)},
        {"End", 35, none, N, false, false, false, {}, cmd(KeyAction::ShowLast)},
        {"Delete", 46, none, T, false, false, false, {}, cmd(KeyAction::DeleteDVD)},
        {"Enter", 13, none, N, false, false, false, {}, cmd(KeyAction::ShowThumbView)},
        {"Enter thumbs", 13, none, T, false, false, false, {}, cmd(KeyAction::ShowNormalView)},
        {"Tab", 9, none, N, true, true, false, {}, cmd(KeyAction::None)},
        {"Letter", 84, none, N, false, false, false, {}, typed('T')},
        {"Digit", 48, none, T, false, false, false, {}, typed('0')},
        // Esc: a running show only stops; the complete list is not reopened over itself.
        {"Esc show", 27, none, N, false, true, false, QString(kCompleteListCaption),
         cmd(KeyAction::StopSlideShow)},
        {"Esc list", 27, none, T, false, false, false,
         QString(kCompleteListCaption) + QStringLiteral("   (12)"), cmd(KeyAction::None)},
        {"Esc other", 27, none, N, false, false, true, kOtherCaption,
         cmd(KeyAction::ShowCompleteList)},
        {"Esc other thumbs", 27, none, T, false, false, false, kOtherCaption,
         cmd(KeyAction::ShowCompleteList)},
        // Space pauses a running show and resumes only a show it paused.
        {"Space idle", 32, none, N, false, false, false, {}, cmd(KeyAction::None)},
        {"Space show", 32, none, N, false, true, false, {}, cmd(KeyAction::PauseSlideShow)},
        {"Space paused", 32, none, T, false, false, true, {}, cmd(KeyAction::ResumeSlideShow)},
        // Modifiers leave everything to the menu shortcuts.
        {"Ctrl+Right", 39, Qt::ControlModifier, N, false, false, false, {}, cmd(KeyAction::None)},
        {"Shift+Space", 32, Qt::ShiftModifier, N, false, true, false, {}, cmd(KeyAction::None)},
        {"Alt+A", 65, Qt::AltModifier, N, false, false, false, {}, cmd(KeyAction::None)},
        {"Shift+Esc", 27, Qt::ShiftModifier, N, false, true, false, {}, cmd(KeyAction::None)},
        {"Keypad digit", 52, Qt::KeypadModifier, N, false, false, false, {}, typed('4')},
    };
    for (const Case& c : cases) {
        // Field order is view, remote, running, caption; the same order is used in the brace lists
        // further down.
        const KeyContext context{c.view, c.remote, c.running, c.caption};
        EXPECT_EQ(DispatchMainKey(KeyStroke::fromCode(c.code), c.modifiers, context, c.paused),
                  c.expected)
            << c.what;
    }
}

TEST(KeyMap, RemoteCommandsOnlyInRemoteMode) {
    // Codes 49 to 57 are the digit keys 1 to 9, and 176 and 177 are the media next and previous
    // keys, per the Qt mapping test. 58 has no remote command and gives None.
    const std::pair<int, KeyAction> remote[] = {
        {49, KeyAction::OpenDVDMenu},        {50, KeyAction::FindTrailers},
        {51, KeyAction::OpenAdditionalInfo}, {52, KeyAction::OpenSearch},
        {53, KeyAction::CheckOutIn},         {54, KeyAction::OpenHistory},
        {55, KeyAction::OpenSlideShow},      {56, KeyAction::OpenSettings},
        {57, KeyAction::OpenPrint},          {176, KeyAction::ShowLast},
        {177, KeyAction::ShowFirst},         {58, KeyAction::None},
    };
    // Both views, with remote mode on and no show running.
    for (const MainView view : {N, T}) {
        for (const auto& [code, action] : remote) {
            EXPECT_EQ(
                DispatchMainKey(KeyStroke::fromCode(code), {}, {view, true, false, {}}, false),
                cmd(action))
                << code;
        }
        // 0 stays a search key, and modifiers still win.
        EXPECT_EQ(DispatchMainKey(KeyStroke::fromCode(48), {}, {view, true, false, {}}, false),
                  typed('0'));
        // Shift on a remote digit yields None instead of CheckOutIn.
        EXPECT_EQ(DispatchMainKey(KeyStroke::fromCode(53), Qt::ShiftModifier,
                                  {view, true, false, {}}, false),
                  cmd(KeyAction::None));
    }
    // Without remote mode the digits search, and the track buttons type nothing.
    EXPECT_EQ(DispatchMainKey(KeyStroke::fromCode(53), {}, {N, false, false, {}}, false),
              typed('5'));
    // Outside remote mode a media key carries no character, so nothing is typed.
    EXPECT_EQ(DispatchMainKey(KeyStroke::fromCode(176), {}, {N, false, false, {}}, false),
              cmd(KeyAction::None));
    // A stroke built with an explicit character types it, even with a code that has no command.
    EXPECT_EQ(DispatchMainKey({58, QLatin1Char(':')}, {}, {N, false, false, {}}, false),
              typed(':'));
}

TEST(KeyMap, QtKeysBecomeTheirCodes) {
    struct QtCase {
        int qtKey;
        KeyStroke expected;
    };
    // Return and Enter both become 13. Letters and digits keep a character beside their code,
    // while function and media keys have a code only.
    const QtCase cases[] = {
        {Qt::Key_Right, {39, {}}},
        {Qt::Key_PageDown, {34, {}}},
        {Qt::Key_Return, {13, {}}},
        {Qt::Key_Enter, {13, {}}},
        {Qt::Key_Escape, {27, {}}},
        {Qt::Key_Space, {32, {}}},
        {Qt::Key_Delete, {46, {}}},
        {Qt::Key_Home, {36, {}}},
        {Qt::Key_5, {53, QLatin1Char('5')}},
        {Qt::Key_T, {84, QLatin1Char('T')}},
        {Qt::Key_F5, {116, {}}},
        {Qt::Key_VolumeDown, {174, {}}},
        {Qt::Key_VolumeUp, {175, {}}},
        {Qt::Key_MediaNext, {176, {}}},
        {Qt::Key_MediaPrevious, {177, {}}},
        // Punctuation whose character codes equal those of the arrows and Delete must
        // not move or delete: it only types.
        {Qt::Key_Apostrophe, {0, QLatin1Char('\'')}},
        {Qt::Key_Period, {0, QLatin1Char('.')}},
        {Qt::Key_Dollar, {0, QLatin1Char('$')}},
        {Qt::Key_Percent, {0, QLatin1Char('%')}},
        {Qt::Key_Underscore, {0, QLatin1Char('_')}},
        {Qt::Key_Eacute, {0, QChar(0xC9)}},
        {Qt::Key_Shift, {}},
        {Qt::Key_CapsLock, {}},
    };
    // Code and character are compared separately, and the Qt key is streamed in hex to name the
    // failing row.
    for (const QtCase& c : cases) {
        const KeyStroke key = KeyStrokeFromQt(c.qtKey);
        EXPECT_EQ(key.code, c.expected.code) << std::hex << c.qtKey;
        EXPECT_EQ(key.character, c.expected.character) << std::hex << c.qtKey;
    }
    // An apostrophe has code 0, so it reaches type-ahead and not the Right branch. CapsLock, with
    // neither code nor character, maps to None.
    EXPECT_EQ(DispatchMainKey(KeyStrokeFromQt(Qt::Key_Apostrophe), {}, {}, false), typed('\''));
    EXPECT_EQ(DispatchMainKey(KeyStrokeFromQt(Qt::Key_CapsLock), {}, {}, false),
              cmd(KeyAction::None));
}

TEST(KeyMap, SpacePausesAndResumesAndEscKeepsThePause) {
    // One MainKeyMap is used throughout, so each Space depends on the pause state left by the
    // previous call.
    MainKeyMap keys;
    const KeyStroke space = KeyStroke::fromCode(32);
    const KeyStroke esc = KeyStroke::fromCode(27);
    KeyContext idle{N, false, false, kOtherCaption};
    KeyContext running{N, false, true, kOtherCaption};

    // With nothing running or paused, Space does nothing and sets no pause.
    EXPECT_EQ(keys.keyDown(space, {}, idle).action, KeyAction::None);
    EXPECT_FALSE(keys.slidePaused());
    EXPECT_EQ(keys.keyDown(space, {}, running).action, KeyAction::PauseSlideShow);
    EXPECT_TRUE(keys.slidePaused());
    // The context no longer reports a running show, yet the stored flag makes Space resume, and
    // resuming clears the flag.
    EXPECT_EQ(keys.keyDown(space, {}, idle).action, KeyAction::ResumeSlideShow);
    EXPECT_FALSE(keys.slidePaused());
    EXPECT_EQ(keys.keyDown(space, {}, idle).action, KeyAction::None);

    // Stopping with Esc leaves a pause as it was: Space still resumes afterwards.
    ASSERT_EQ(keys.keyDown(space, {}, running).action, KeyAction::PauseSlideShow);
    // Paused but not running, Esc falls through to reopening the complete list because the caption
    // is a different one.
    EXPECT_EQ(keys.keyDown(esc, {}, idle).action, KeyAction::ShowCompleteList);
    EXPECT_TRUE(keys.slidePaused());
    EXPECT_EQ(keys.keyDown(esc, {}, running).action, KeyAction::StopSlideShow);
    EXPECT_TRUE(keys.slidePaused());
    EXPECT_EQ(keys.keyDown(space, {}, idle).action, KeyAction::ResumeSlideShow);
    // Shift+Space is not Space.
    ASSERT_EQ(keys.keyDown(space, {}, running).action, KeyAction::PauseSlideShow);
    // The modifier makes the call return None before the pause flag is touched.
    EXPECT_EQ(keys.keyDown(space, Qt::ShiftModifier, idle).action, KeyAction::None);
    EXPECT_TRUE(keys.slidePaused());
}

TEST(KeyMap, TypedKeysMakeOneSearchTextWithinTheWindow) {
    qint64 now = 1'000'000;
    // The clock lambda captures now by reference, so the test moves time forward without waiting.
    MainKeyMap keys([&now] { return now; });
    // Advances the clock by after milliseconds, then presses the key and returns the search text
    // it produced.
    const auto type = [&](char c, qint64 after) {
        now += after;
        return keys.keyDown(KeyStroke::fromCode(c), {}, {}).searchText.toStdString();
    };
    // Gaps of 100, 900 and 1000 ms each extend the text. A gap of 2591 still joins, while 2592 and
    // 3000 start a fresh text with the new key.
    EXPECT_EQ(type('T', 100), "T");
    EXPECT_EQ(type('E', 900), "TE");
    EXPECT_EQ(type('R', 1000), "TER");
    // A key that searches nothing leaves the text alone.
    EXPECT_EQ(keys.keyDown(KeyStroke::fromCode(39), {}, {}).searchText, QString());
    EXPECT_EQ(keys.typeAhead().text().toStdString(), "TER");
    EXPECT_EQ(type('M', 2591), "TERM");
    EXPECT_EQ(type('Q', 2592), "Q");
    EXPECT_EQ(type('Z', 3000), "Z");
}

TEST(TypeAhead, TheWindowStartsAtCreation) {
    qint64 now = 0;
    // The clock reads 0 when the TypeAhead is created.
    TypeAhead soon([&now] { return now; });
    now = 2000;
    EXPECT_EQ(soon.add(QLatin1Char('A')).toStdString(), "A");
    now = 60'000;
    // B comes long after A, so the old text is dropped.
    EXPECT_EQ(soon.add(QLatin1Char('B')).toStdString(), "B");
    now = 60'000 + TypeAhead::kWindowMs - 1;
    // One millisecond short of kWindowMs after B, C joins it.
    EXPECT_EQ(soon.add(QLatin1Char('C')).toStdString(), "BC");
}

}  // namespace
