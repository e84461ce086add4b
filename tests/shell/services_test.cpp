/*
 * Tests the shell's message, pointer, open and save helpers against the recording services object
 * from the test environment. Each test calls the free functions and then checks what `services()`
 * recorded: message box requests, shell open requests, save dialog requests, the busy depth and
 * the reset count. Answers for yes/no boxes and save dialogs are queued before the calls and taken
 * in order. Once the queue is empty, a yes/no box counts as not Yes and a save dialog as
 * cancelled.
 */
#include "shell/services.h"
#include "testenvironment.h"

namespace {

class ServicesTest : public TestEnvironment {};

TEST_F(ServicesTest, ShowErrorResetsThePointerAndShowsNumberAndDescription) {
    // Two nested busy requests, so the error box has a depth of 2 to clear.
    services().setBusyPointer(true);
    services().setBusyPointer(true);
    ShowError(94, QStringLiteral("Invalid use of Null"));

    // Depth 0 after a single reset shows that one reset drops every nesting level at once, not one
    // level per call.
    EXPECT_EQ(services().busyDepth, 0);
    EXPECT_EQ(services().resetCount, 1);
    ASSERT_EQ(services().messages.size(), 1u);
    const MessageBoxRequest& box = services().messages.front();
    EXPECT_EQ(box.icon, MessageIcon::Critical);
    EXPECT_EQ(box.title, QStringLiteral("Shelvio Error"));
    EXPECT_EQ(box.buttons, MessageButtons::Ok);
    // Lines are broken with "\r" and there are two blanks before the number; the widget side turns
    // each "\r" into a newline before showing it.
    EXPECT_EQ(box.text, QStringLiteral("The following error occurred:  94\r\rError Description:\r"
                                       "Invalid use of Null"));
}

TEST_F(ServicesTest, InformationBoxesHaveTheirTitlesAndOneButton) {
    ShowInfo(QStringLiteral("Saved."));
    // The given title is appended to the program's base title with nothing in between, so the
    // leading blank here is what separates the two words.
    ShowInfoTitled(QStringLiteral(" Slide Show Shortcuts"), QStringLiteral("Space: pause"));
    ShowCritical(QStringLiteral("Catalogue missing"));

    ASSERT_EQ(services().messages.size(), 3u);
    const auto& m = services().messages;
    EXPECT_EQ(m[0].title, QStringLiteral("Shelvio Info"));
    EXPECT_EQ(m[0].icon, MessageIcon::Information);
    EXPECT_EQ(m[0].text, QStringLiteral("Saved."));
    EXPECT_EQ(m[1].title, QStringLiteral("Shelvio Slide Show Shortcuts"));
    EXPECT_EQ(m[1].icon, MessageIcon::Information);
    EXPECT_EQ(m[2].title, QStringLiteral("Shelvio Error"));
    EXPECT_EQ(m[2].icon, MessageIcon::Critical);
    for (const auto& box : m) EXPECT_EQ(box.buttons, MessageButtons::Ok);
}

TEST_F(ServicesTest, OnlyYesGoesOn) {
    // Queued answers are used first in, first out: Yes for the first box, No for the second, and
    // nothing for the third.
    services().setNextAnswer(MessageAnswer::Yes);
    services().setNextAnswer(MessageAnswer::No);
    EXPECT_TRUE(AskYesNo(QStringLiteral("Delete this disc?")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("Delete this disc?")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("Nobody answers")));

    ASSERT_EQ(services().messages.size(), 3u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Info"));
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
    // A yes/no question uses the information title and icon but the YesNo buttons.
    EXPECT_EQ(services().messages[0].buttons, MessageButtons::YesNo);
}

TEST_F(ServicesTest, ShellOpenPassesTheRequestOn) {
    ShellOpen(QStringLiteral("Shelvio.pdf"), QStringLiteral("/data/x"), QStringLiteral("Print"), 0);
    ASSERT_EQ(services().shellRequests.size(), 1u);
    const auto& r = services().shellRequests.front();
    EXPECT_EQ(r.document, QStringLiteral("Shelvio.pdf"));
    EXPECT_EQ(r.folder, QStringLiteral("/data/x"));
    EXPECT_EQ(r.verb, QStringLiteral("Print"));
    EXPECT_EQ(r.showMode, 0);
}

TEST_F(ServicesTest, BusyPointerLastsForItsScope) {
    {
        // Lifetime-bound: constructing raises the busy depth by one and leaving the scope lowers
        // it again.
        BusyPointer busy;
        EXPECT_EQ(services().busyDepth, 1);
    }
    EXPECT_EQ(services().busyDepth, 0);
}

TEST_F(ServicesTest, TheSaveDialogIsAskedWithItsRequestAndAnswersWhatWasChosen) {
    services().setNextSaveChoice(QStringLiteral("/home/me/list"));
    EXPECT_EQ(ChooseSaveFile(QStringLiteral("Export Shelvio List"),
                             QStringLiteral("Text File (*.txt)|*.txt"), QStringLiteral("/home/me")),
              QStringLiteral("/home/me/list"));
    // Cancelled: nothing queued.
    EXPECT_EQ(ChooseSaveFile(QStringLiteral("Again"), QString(), QString()), QString());

    ASSERT_EQ(services().saveRequests.size(), 2u);
    EXPECT_EQ(services().saveRequests[0].title, QStringLiteral("Export Shelvio List"));
    EXPECT_EQ(services().saveRequests[0].filter, QStringLiteral("Text File (*.txt)|*.txt"));
    EXPECT_EQ(services().saveRequests[0].startFolder, QStringLiteral("/home/me"));
    // The save request must not also be recorded as an open file request.
    EXPECT_TRUE(services().fileRequests.empty());  // not the open dialog
}

TEST_F(ServicesTest, WithoutAServiceTheSaveDialogIsCancelled) {
    // Removes the environment's services, so the helper must fall back to an empty answer by
    // itself.
    InstallServices(nullptr);
    EXPECT_EQ(ChooseSaveFile(QStringLiteral("Export Shelvio List"), QString(), QString()),
              QString());
}

}  // namespace
