/*
 * Drives the disc commands DeleteDVD, NewDVD and EditDVD against a main window over a three-disc
 * catalogue. After each command it checks the database, the shown disc and the window title. The
 * fixture's services record every message box and answer it from a queue, so a test that wants a
 * delete to go through queues Yes first and then reads the recorded requests back. The commands
 * block while their modal windows are open, so a timer started beforehand does the clicking or
 * closing from inside that window's event loop.
 */
#include "mainwindowfixture.h"

#include "editor/ui/editorcommands.h"
#include "editor/ui/entryform.h"
#include "mainwin/selection/selection.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace {

// Three discs whose titles sort as Alien, Heat & Dust, Zulu, so the middle one has a disc before
// it and the first has none.
class EditorCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        m_alien = addDisc(QStringLiteral("Alien"), 1979);
        m_heat = addDisc(QStringLiteral("Heat & Dust"), 1983);
        m_zulu = addDisc(QStringLiteral("Zulu"), 1964);
        // A loan row for the middle disc lets the delete test check that history rows outlive the
        // disc they name.
        runRaw(QStringLiteral("INSERT INTO history (title, chkname, chkout, dvdid) VALUES "
                              "('Heat & Dust', 'Ann', '2026-01-02', %1)")
                   .arg(m_heat));
        UseTestSkin();
        ASSERT_NO_FATAL_FAILURE(showMainWindow());
    }
    QString shownTitle() { return m_main->findChild<QLabel*>(QStringLiteral("title"))->text(); }
    // Joins the remaining titles in title order with '|', e.g. 'Alien|Zulu' once the middle disc
    // is gone, so one string compare checks both which discs are left and how many.
    QString titles() {
        return queryRaw(
            QStringLiteral("SELECT group_concat(title, '|') FROM "
                           "(SELECT title FROM dvd ORDER BY title)"));
    }

    qint64 m_alien = 0, m_heat = 0, m_zulu = 0;
};

TEST_F(EditorCommandsTest, DeletingShowsTheDiscBeforeOrTheNewFirst) {
    // The assert that follows guards the premise that the delete below removes Heat & Dust and not
    // another disc.
    m_main->NextDVD(39);
    ASSERT_EQ(shownTitle(), QStringLiteral("Heat & Dust"));
    services().setNextAnswer(MessageAnswer::Yes);
    DeleteDVD(*m_main, m_catalogue);
    ASSERT_EQ(services().messages.size(), 1u);
    const MessageBoxRequest& question = services().messages[0];
    EXPECT_EQ(question.icon, MessageIcon::None);
    EXPECT_EQ(question.title, QStringLiteral("Confirm Delete"));
    EXPECT_EQ(question.text, QStringLiteral("Are you sure you want to delete the current DVD?"));
    EXPECT_EQ(titles(), QStringLiteral("Alien|Zulu"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
    // The count in the caption follows the delete: three discs became two.
    EXPECT_EQ(m_main->windowTitle(), QStringLiteral("Shelvio:   Complete List   (2)"));
    // Its loans stay on record.
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM history")), QStringLiteral("1"));

    services().setNextAnswer(MessageAnswer::Yes);
    DeleteDVD(*m_main, m_catalogue);  // the first disc
    // With no disc before the first, the view moves to the new first disc.
    EXPECT_EQ(titles(), QStringLiteral("Zulu"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Zulu"));
}

TEST_F(EditorCommandsTest, NoChangesNothing) {
    DeleteDVD(*m_main, m_catalogue);  // no answer queued: No
    // The question is still asked once, and the No answer leaves all three titles and the shown
    // disc as they were.
    EXPECT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(titles(), QStringLiteral("Alien|Heat & Dust|Zulu"));
    EXPECT_EQ(shownTitle(), QStringLiteral("Alien"));
}

TEST_F(EditorCommandsTest, TheLastDiscOfASelectionStays) {
    // A selection limited to 1964 holds only Zulu, so the shown disc is the only one this view can
    // show.
    m_main->ShowDVD(Selection(QStringLiteral("Shelvio:   Released in 1964"),
                              {QStringLiteral("year = 1964"), {}}, {}));
    services().setNextAnswer(MessageAnswer::Yes);
    DeleteDVD(*m_main, m_catalogue);
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("At least 1 DVD must remain in the database.\rYou must add another "
                             "DVD first before deleting this one."));
    // Only this notice is recorded, so no confirmation question was asked and the queued Yes had
    // nothing to answer.
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(titles(), QStringLiteral("Alien|Heat & Dust|Zulu"));
}

TEST_F(EditorCommandsTest, TheEntryFormOpensOverTheOneDiscViewInTheModeAsked) {
    // Edit mode starts opposite to the wanted one, so the final check shows that the command
    // itself set the mode.
    for (bool edit : {false, true}) {
        // Starting in the thumbnail view lets the test confirm that the command switches to the
        // one-disc view.
        m_main->ShowThumbView();
        m_main->setEditMode(!edit);
        QString caption;
        // NewDVD and EditDVD return only after the modal form closes, so this zero-delay timer
        // fires inside the form's loop, records the caption and rejects the form.
        QTimer::singleShot(0, m_main.get(), [&caption] {
            if (auto* form = qobject_cast<EntryForm*>(QApplication::activeModalWidget())) {
                caption = form->windowTitle();
                form->reject();
            }
        });
        if (edit)
            EditDVD(*m_main, m_catalogue);
        else
            NewDVD(*m_main, m_catalogue);
        EXPECT_EQ(caption, edit ? QStringLiteral("Edit DVD") : QStringLiteral("New DVD Entry"));
        EXPECT_FALSE(m_main->isThumbView());
        // Closing through the frame leaves the mode as it was.
        EXPECT_EQ(m_main->isEditMode(), edit);
    }
}

TEST_F(EditorCommandsTest, TheDvdMenusEditAndDeleteButtonsRunTheMainWindowsCommands) {
    MainWindow main(m_catalogue);  // with its own dialogs, not the fixture's stand-ins
    main.resize(800, 600);
    main.Initialise();
    QStringList ran;
    // Replacing the two hooks records which command a button runs without opening the real edit
    // form or delete question.
    main.dialogs().editDisc = [&] { ran << QStringLiteral("edit"); };
    main.dialogs().deleteDisc = [&] { ran << QStringLiteral("delete"); };
    for (const char* button : {"cmdEdit", "cmdDel"}) {
        // dvdMenu runs modally, so a repeating timer started before it polls every 10 ms until the
        // menu is the active modal widget, then presses the button once and stops.
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &watch, [&watch, button] {
            QWidget* menu = QApplication::activeModalWidget();
            if (!menu || menu->objectName() != QStringLiteral("frmMenu")) return;
            watch.stop();
            auto* pressed = menu->findChild<QPushButton*>(QString::fromLatin1(button));
            // A disabled button is not clicked, so its name never reaches the list and the final
            // expectation fails.
            if (pressed && pressed->isEnabled()) pressed->click();
            // Edit closes the menu itself; after Delete it stays open on the list.
            if (menu->isVisible()) menu->close();
        });
        watch.start(10);
        main.dialogs().dvdMenu();
    }
    // Order matters: edit comes from the first pass and delete from the second.
    EXPECT_EQ(ran, QStringList({QStringLiteral("edit"), QStringLiteral("delete")}));
}

}  // namespace
