/*
 * Checks the remote-control key handling installed on dialog controls. Track and arrow keys walk
 * the tab order, volume keys type a space, check boxes toggle on keys, and lists move the focus on
 * Left and Right. The fixture builds one dialog whose creation order sets the tab order, and the
 * Remote setting turns the mode on. Because tests change that setting after the handlers are
 * installed, the handlers must read it on each key. The last test calls the pure rule functions
 * directly.
 */
#include "shell/ui/remotekeys.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testenvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A dialog with the kinds of controls the remote drives, in tab order.
class RemoteKeysTest : public TestEnvironment {
protected:
    void SetUp() override {
        TestEnvironment::SetUp();
        CreateSettingsKey();
        WriteSetting(setting::Remote, QStringLiteral("1"));

        auto* layout = new QVBoxLayout(&m_dialog);
        m_txtSrch = add<QLineEdit>(layout, "txtSrch");
        m_cbOwner = add<QComboBox>(layout, "cbOwner");
        m_cbOwner->addItems({QStringLiteral("Ann"), QStringLiteral("Bob"), QStringLiteral("Cy")});
        m_DTFrom = add<QDateEdit>(layout, "DTFrom");
        m_DTFrom->setDate(QDate(2003, 10, 15));
        m_ckLoop = add<QCheckBox>(layout, "ckLoop");
        m_lstOwners = add<QListWidget>(layout, "lstOwners");
        m_lstOwners->addItems({QStringLiteral("Ann"), QStringLiteral("Bob")});
        m_lstOwners->setCurrentRow(0);
        m_cmdOK = add<QPushButton>(layout, "cmdOK");
        // The text, combo and date fields get the general handler, while the check box and the
        // list each get their own, whose rules differ.
        for (QWidget* field : {static_cast<QWidget*>(m_txtSrch), static_cast<QWidget*>(m_cbOwner),
                               static_cast<QWidget*>(m_DTFrom)})
            InstallRemoteKeys(*field);
        InstallCheckBoxKeys(*m_ckLoop);
        InstallRemoteListKeys(*m_lstOwners);

        // The window must be shown and active so that setFocus and key clicks reach the controls;
        // a failed ASSERT in SetUp skips the test body.
        m_dialog.show();
        m_dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_dialog));
    }

    template <typename W>
    W* add(QVBoxLayout* layout, const char* name) {
        // Parenting to the dialog hands it ownership, and widgets take their tab order from
        // creation order; the object name is what focused() reports.
        auto* widget = new W(&m_dialog);
        widget->setObjectName(QString::fromLatin1(name));
        layout->addWidget(widget);
        return widget;
    }

    // Types a key as the keyboard would: into the focused control.
    void press(int key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focused = m_dialog.focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, static_cast<Qt::Key>(key), modifiers);
    }
    std::string focused() const {
        QWidget* w = m_dialog.focusWidget();
        // A date picker's inner text box stands for the picker.
        while (w && w->objectName().isEmpty()) w = w->parentWidget();
        return w ? w->objectName().toStdString() : std::string();
    }

    QDialog m_dialog;
    QLineEdit* m_txtSrch = nullptr;
    QComboBox* m_cbOwner = nullptr;
    QDateEdit* m_DTFrom = nullptr;
    QCheckBox* m_ckLoop = nullptr;
    QListWidget* m_lstOwners = nullptr;
    QPushButton* m_cmdOK = nullptr;
};

// Down on the check box toggles it rather than moving on, so the walk back from ckLoop has to use
// MediaPrevious.
TEST_F(RemoteKeysTest, ArrowsAndTrackButtonsWalkTheTabOrder) {
    m_txtSrch->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "cbOwner");
    press(Qt::Key_MediaNext);
    EXPECT_EQ(focused(), "DTFrom");
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "ckLoop");
    press(Qt::Key_MediaPrevious);  // the check box's own rule
    EXPECT_EQ(focused(), "DTFrom");
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "cbOwner");
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), "txtSrch");
    // The arrows moved the focus only: the combo box and the date stayed as they were.
    EXPECT_EQ(m_cbOwner->currentIndex(), 0);
    EXPECT_EQ(m_DTFrom->date(), QDate(2003, 10, 15));
    EXPECT_FALSE(m_ckLoop->isChecked());
}

TEST_F(RemoteKeysTest, VolumeTypesASpace) {
    m_txtSrch->setFocus();
    QTest::keyClicks(m_txtSrch, QStringLiteral("AB"));
    // Each volume key gives one space, so "AB" followed by two presses reads "AB  ".
    press(Qt::Key_VolumeUp);
    press(Qt::Key_VolumeDown);
    EXPECT_EQ(m_txtSrch->text(), QStringLiteral("AB  "));
}

TEST_F(RemoteKeysTest, KeysStayWithTheControlOutsideRemoteModeOrWithAModifier) {
    m_cbOwner->setFocus();
    // With a modifier the key goes to the combo box, which steps from index 0 to 1 instead of
    // moving the focus.
    press(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "cbOwner");
    EXPECT_EQ(m_cbOwner->currentIndex(), 1);

    // The setting is read on each key, so switching it off takes effect at once: Down steps the
    // combo to index 2, MediaNext and VolumeUp do nothing, and Right stays on the list.
    WriteSetting(setting::Remote, QStringLiteral("0"));
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), "cbOwner");
    EXPECT_EQ(m_cbOwner->currentIndex(), 2);
    press(Qt::Key_MediaNext);
    EXPECT_EQ(focused(), "cbOwner");

    m_txtSrch->setFocus();
    press(Qt::Key_VolumeUp);
    EXPECT_EQ(m_txtSrch->text(), QString());
    m_lstOwners->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "lstOwners");
}

// RemoteCheckBoxKeys takes no remote flag, so both setting values must behave alike. X, Space and
// Down each toggle, Shift followed by Return leaves the box checked, and MediaNext moves on to the
// list.
TEST_F(RemoteKeysTest, CheckBoxTogglesOnAnyKeyWhateverTheSetting) {
    for (const char* remote : {"1", "0"}) {
        WriteSetting(setting::Remote, QString::fromLatin1(remote));
        m_ckLoop->setChecked(false);
        m_ckLoop->setFocus();
        press(Qt::Key_X);
        EXPECT_TRUE(m_ckLoop->isChecked()) << remote;
        press(Qt::Key_Space);  // toggles once, not again on release
        EXPECT_FALSE(m_ckLoop->isChecked()) << remote;
        press(Qt::Key_Down);
        EXPECT_TRUE(m_ckLoop->isChecked()) << remote;
        press(Qt::Key_Shift);
        press(Qt::Key_Return);
        EXPECT_TRUE(m_ckLoop->isChecked()) << remote;
        press(Qt::Key_MediaNext);
        EXPECT_EQ(focused(), "lstOwners") << remote;
    }
    // Tab keeps its usual meaning.
    m_ckLoop->setFocus();
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "lstOwners");
}

// Up and Down reach the list and change its row. Left and Right leave along the tab order, and
// Left arriving on the check box does not toggle it.
TEST_F(RemoteKeysTest, ListsMoveOnLeftAndRightAndKeepUpAndDown) {
    m_lstOwners->setFocus();
    press(Qt::Key_Down);
    EXPECT_EQ(m_lstOwners->currentRow(), 1);
    EXPECT_EQ(focused(), "lstOwners");
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "cmdOK");
    m_lstOwners->setFocus();
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), "ckLoop");
    EXPECT_FALSE(m_ckLoop->isChecked());
}

TEST_F(RemoteKeysTest, AListCanSendTheFocusStraightToItsNeighbours) {
    // This list is added after the dialog was shown, so it must be shown itself before it can take
    // focus. The neighbours given at install override the tab order.
    auto* skins = new QListWidget(&m_dialog);
    skins->setObjectName(QStringLiteral("lstTitles"));
    m_dialog.layout()->addWidget(skins);
    skins->show();
    InstallRemoteListKeys(*skins, *m_txtSrch, *m_DTFrom);
    skins->setFocus();
    press(Qt::Key_Left);
    EXPECT_EQ(focused(), "txtSrch");
    skins->setFocus();
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), "DTFrom");
}

// KeypadModifier does not count as a modifier, while Alt or Control hands the key back, and with
// remote off every key passes on. The check box rule still turns Shift with MediaPrevious into a
// back-tab.
TEST(RemoteKeyRules, EffectsOfEachKey) {
    const Qt::KeyboardModifiers none;
    EXPECT_EQ(RemoteKeys(Qt::Key_Up, none, true), RemoteKeyEffect::SendBackTab);
    EXPECT_EQ(RemoteKeys(Qt::Key_MediaPrevious, none, true), RemoteKeyEffect::SendBackTab);
    EXPECT_EQ(RemoteKeys(Qt::Key_Down, none, true), RemoteKeyEffect::SendTab);
    EXPECT_EQ(RemoteKeys(Qt::Key_MediaNext, Qt::KeypadModifier, true), RemoteKeyEffect::SendTab);
    EXPECT_EQ(RemoteKeys(Qt::Key_VolumeDown, none, true), RemoteKeyEffect::SendSpace);
    EXPECT_EQ(RemoteKeys(Qt::Key_Left, none, true), RemoteKeyEffect::PassOn);
    EXPECT_EQ(RemoteKeys(Qt::Key_Up, Qt::AltModifier, true), RemoteKeyEffect::PassOn);
    EXPECT_EQ(RemoteKeys(Qt::Key_Up, none, false), RemoteKeyEffect::PassOn);
    EXPECT_EQ(RemoteListKeys(Qt::Key_Left, none, true, true), RemoteKeyEffect::FocusLeft);
    EXPECT_EQ(RemoteListKeys(Qt::Key_Up, none, true), RemoteKeyEffect::PassOn);
    EXPECT_EQ(RemoteListKeys(Qt::Key_Right, Qt::ControlModifier, true), RemoteKeyEffect::PassOn);
    EXPECT_EQ(RemoteCheckBoxKeys(Qt::Key_F1, none), RemoteKeyEffect::Toggle);
    EXPECT_EQ(RemoteCheckBoxKeys(Qt::Key_MediaPrevious, Qt::ShiftModifier),
              RemoteKeyEffect::SendBackTab);
    EXPECT_EQ(RemoteCheckBoxKeys(Qt::Key_L, Qt::AltModifier), RemoteKeyEffect::PassOn);
    EXPECT_EQ(RemoteCheckBoxKeys(Qt::Key_Escape, none), RemoteKeyEffect::PassOn);
}

}  // namespace
