/*
 * Tests backing up and compacting a catalogue through BackupAndRepair, AcceptBackupPaths and a
 * separate runner program that calls CompactAndBackUp. SetUp fills the catalogue with 40 discs
 * with large covers and deletes half of them, so compacting has pages to reclaim. Helpers point
 * m_path at another file for a single runRaw or queryRaw call and then restore it, and they stat
 * files to compare modes, inode numbers and link counts. The tests check that the compacted
 * catalogue keeps its rows, the previous file becomes the backup, failures leave the catalogue
 * open and unchanged, links and permissions survive, a run killed at any point leaves a whole
 * catalogue, and leftovers are cleared on the next start.
 */
#include "cataloguefixture.h"

#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/backup.h"
#include "store/database.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <sys/stat.h>

namespace {

class BackupTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        // Each disc gets a 20000-byte cover, so deleting the rows with even ids frees many pages
        // for compacting to drop.
        for (int i = 0; i < 40; ++i)
            setCover(addDisc(QStringLiteral("Disc %1").arg(i), 1990 + i), QByteArray(20000, 'c'));
        runRaw(QStringLiteral(
            "DELETE FROM dvd WHERE id % 2 = 0"));  // leaves free pages to compact away
        // The catalogue is opened only after the raw changes, so the tests start from an available
        // catalogue.
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
    }

    QString backupPath() const { return tempPath(QStringLiteral("home/ShelvioBckUp.mdb")); }
    // Only file names, sorted by name, so a whole folder can be compared with one expected list.
    QStringList folderEntries() const {
        return QDir(tempPath(QStringLiteral("home"))).entryList(QDir::Files, QDir::Name);
    }
    // m_path is restored after the query, so later helper calls go back to the catalogue.
    QString valueIn(const QString& path, const QString& sql) {
        const QString saved = m_path;
        m_path = path;
        const QString value = queryRaw(sql);
        m_path = saved;
        return value;
    }
    QString titlesIn(const QString& path) {
        return valueIn(path, QStringLiteral("SELECT group_concat(title, '|') FROM (SELECT title "
                                            "FROM dvd ORDER BY id)"));
    }
    // The owners a file holds: tells an old backup from a copy of the catalogue.
    QString ownersIn(const QString& path) {
        return valueIn(path, QStringLiteral("SELECT group_concat(owner, '|') FROM (SELECT owner "
                                            "FROM owner ORDER BY id)"));
    }
    void runRawIn(const QString& path, const QString& sql) {
        const QString saved = m_path;
        m_path = path;
        runRaw(sql);
        m_path = saved;
    }
    // A backup from an earlier run: the catalogue as it was, with an owner of its own.
    void writeOldBackup() {
        QFile::remove(backupPath());
        ASSERT_TRUE(QFile::copy(m_path, backupPath()));
        runRawIn(backupPath(), QStringLiteral("INSERT INTO owner (owner) VALUES ('old backup')"));
    }
    // info starts zeroed, so a path that cannot be stat'ed gives zero fields.
    static struct stat statOf(const QString& path) {
        struct stat info = {};
        ::stat(QFile::encodeName(path).constData(), &info);
        return info;
    }
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits.
    static unsigned modeOf(const QString& path) { return statOf(path).st_mode & 07777; }
};

// The callback must run once, the busy depth must return to 0, and the catalogue must shrink while
// the backup keeps the exact old size, which shows the backup is the previous file rather than a
// copy of the compacted one.
TEST_F(BackupTest, CompactsIntoTheCatalogueAndKeepsThePreviousFileAsBackup) {
    const QString titles = titlesIn(m_path);
    runRaw(QStringLiteral("INSERT INTO owner (owner) VALUES ('only in the old file')"));
    const qint64 sizeBefore = QFileInfo(m_path).size();
    int shown = 0;
    BackupAndRepair(m_catalogue, [&] { ++shown; });
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(m_catalogue.isAvailable());
    EXPECT_TRUE(m_catalogue.connection().IsOpen());
    EXPECT_EQ(services().busyDepth, 0);
    EXPECT_EQ(folderEntries(),
              (QStringList{QStringLiteral("Shelvio.mdb"), QStringLiteral("ShelvioBckUp.mdb")}));
    EXPECT_LT(QFileInfo(m_path).size(), sizeBefore);
    EXPECT_EQ(QFileInfo(backupPath()).size(), sizeBefore);
    EXPECT_EQ(titlesIn(m_path), titles);
    EXPECT_EQ(titlesIn(backupPath()), titles);
    EXPECT_EQ(queryRaw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));

    // A second run replaces the old backup with the file in use now.
    runRaw(QStringLiteral("INSERT INTO owner (owner) VALUES ('second')"));
    // After the second run, the backup holds the 'second' row, so it is the file that was in use
    // just before this run.
    BackupAndRepair(m_catalogue, {});
    EXPECT_TRUE(services().messages.empty());
    const QString saved = m_path;
    m_path = backupPath();
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM owner WHERE owner = 'second'")),
              QStringLiteral("1"));
    m_path = saved;
}

TEST_F(BackupTest, TheSamePathIsRefusedButTheBackupPathIsStored) {
    // The same path is refused with one info message, yet the setting still stores the refused
    // path; a different path is then stored with no further message.
    EXPECT_FALSE(AcceptBackupPaths(m_path, m_path));
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("Backup database must be different than main database."));
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Info"));
    EXPECT_EQ(ReadSetting(setting::DBKPath), m_path);
    EXPECT_TRUE(AcceptBackupPaths(backupPath(), m_path));
    EXPECT_EQ(ReadSetting(setting::DBKPath), backupPath());
    EXPECT_EQ(services().messages.size(), 1u);
}

// A backup path without an extension is used as given.
TEST_F(BackupTest, ABackupPathWithoutTheExtensionWorks) {
    const QString titles = titlesIn(m_path);
    WriteSetting(setting::DBKPath, tempPath(QStringLiteral("home/catalogue-copy")));
    BackupAndRepair(m_catalogue, {});
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(titlesIn(m_path), titles);
    EXPECT_EQ(titlesIn(tempPath(QStringLiteral("home/catalogue-copy"))), titles);
}

// Each bad backup path must give exactly one error message with the fixed prefix, call the
// callback once, and leave the catalogue open, unchanged and alone in its folder.
TEST_F(BackupTest, AFailureLeavesTheCatalogueAsItWasAndOpen) {
    const QString titles = titlesIn(m_path);
    struct FailureCase {
        QString backup;
        const char* why;
    };
    // A folder is created where the second case's backup file would go.
    QDir().mkpath(tempPath(QStringLiteral("home/folder-in-the-way")));
    const FailureCase cases[] = {
        {tempPath(QStringLiteral("no/such/folder/backup.mdb")), "missing folder"},
        {tempPath(QStringLiteral("home/folder-in-the-way")), "a folder in the way"},
        {tempPath(QStringLiteral("home/./Shelvio.mdb")), "the catalogue under another spelling"},
        {QString(), "no backup path"},
    };
    for (const FailureCase& c : cases) {
        services().messages.clear();
        WriteSetting(setting::DBKPath, c.backup);
        int shown = 0;
        BackupAndRepair(m_catalogue, [&] { ++shown; });
        ASSERT_EQ(services().messages.size(), 1u) << c.why;
        EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Error")) << c.why;
        EXPECT_TRUE(services().messages[0].text.startsWith(
            QLatin1StringView("The following error occurred:  ")))
            << c.why;
        EXPECT_TRUE(m_catalogue.isAvailable()) << c.why;
        EXPECT_TRUE(m_catalogue.connection().IsOpen()) << c.why;
        EXPECT_EQ(shown, 1) << c.why;
        EXPECT_EQ(titlesIn(m_path), titles) << c.why;
        EXPECT_EQ(folderEntries(), QStringList{QStringLiteral("Shelvio.mdb")}) << c.why;
        // Nothing else shares the catalogue's file: later writes change the catalogue alone.
        EXPECT_EQ(statOf(m_path).st_nlink, 1u) << c.why;
    }
}

// The catalogue and backup paths are made into symlinks to files in another folder; after a
// backup, both must still be links to the same targets, with the catalogue target compacted and
// the backup target holding the owners from just before the run.
TEST_F(BackupTest, ALinkedCatalogueAndBackupStayLinksAndTheirTargetsAreReplaced) {
    const QString titles = titlesIn(m_path);
    const QString catalogueTarget = tempPath(QStringLiteral("elsewhere/catalogue.mdb"));
    const QString backupTarget = tempPath(QStringLiteral("elsewhere/backup.mdb"));
    QDir().mkpath(tempPath(QStringLiteral("elsewhere")));
    // The catalogue is closed before its file is moved and linked.
    m_catalogue.close();
    writeOldBackup();
    ASSERT_TRUE(QFile::rename(m_path, catalogueTarget));
    ASSERT_TRUE(QFile::rename(backupPath(), backupTarget));
    ASSERT_TRUE(QFile::link(catalogueTarget, m_path));
    ASSERT_TRUE(QFile::link(backupTarget, backupPath()));
    runRaw(QStringLiteral("INSERT INTO owner (owner) VALUES ('before the backup')"));
    const QString ownersBefore = ownersIn(m_path);
    const qint64 sizeBefore = QFileInfo(catalogueTarget).size();

    OpenCatalogue(m_catalogue);
    BackupAndRepair(m_catalogue, {});
    EXPECT_TRUE(services().messages.empty());
    EXPECT_TRUE(QFileInfo(m_path).isSymLink());
    EXPECT_EQ(QFileInfo(m_path).symLinkTarget(), catalogueTarget);
    EXPECT_TRUE(QFileInfo(backupPath()).isSymLink());
    EXPECT_EQ(QFileInfo(backupPath()).symLinkTarget(), backupTarget);
    EXPECT_LT(QFileInfo(catalogueTarget).size(), sizeBefore);
    EXPECT_EQ(titlesIn(catalogueTarget), titles);
    EXPECT_EQ(ownersIn(backupTarget), ownersBefore);
    // No temporary files may be left beside the targets.
    EXPECT_EQ(QDir(tempPath(QStringLiteral("elsewhere"))).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("backup.mdb"), QStringLiteral("catalogue.mdb")}));
}

// In each case, the catalogue keeps its mode and an existing backup keeps its own; with no earlier
// backup, the backup is the previous catalogue file and so has the catalogue's mode.
TEST_F(BackupTest, TheCatalogueAndTheBackupKeepTheirPermissions) {
    struct PermissionCase {
        unsigned catalogue;
        unsigned backup;  // 0: no backup yet, it takes the catalogue's file as it is
    };
    const PermissionCase cases[] = {{0600, 0640}, {0640, 0600}, {0604, 0}};
    for (const PermissionCase& c : cases) {
        m_catalogue.close();
        QFile::remove(backupPath());
        if (c.backup != 0) {
            writeOldBackup();
            ::chmod(QFile::encodeName(backupPath()).constData(), c.backup);
        }
        ::chmod(QFile::encodeName(m_path).constData(), c.catalogue);
        OpenCatalogue(m_catalogue);
        BackupAndRepair(m_catalogue, {});
        EXPECT_TRUE(services().messages.empty());
        EXPECT_EQ(modeOf(m_path), c.catalogue) << std::oct << c.catalogue;
        // std::oct prints the modes in octal when a check fails.
        EXPECT_EQ(modeOf(backupPath()), c.backup != 0 ? c.backup : c.catalogue)
            << std::oct << c.catalogue;
    }
}

// The backup program is killed at each step in turn: the catalogue is whole every time, the
// old backup stays until the new one is complete, the backup never shares the catalogue's
// file, and the next start clears what the killed run left.
TEST_F(BackupTest, AKilledBackupKeepsTheOldBackupUntilTheNewOneIsComplete) {
    const QString titles = titlesIn(m_path);
    const QString catalogueOwners = ownersIn(m_path);
    // writeOldBackup inserts the extra owner last, and owners are listed by id, so the old backup
    // reads as the catalogue's owners plus "|old backup".
    const QString oldBackupOwners = catalogueOwners + QStringLiteral("|old backup");
    // After checking the files a killed run left, this opens the catalogue as a new start would;
    // that must clear the leftovers and leave the catalogue file with a single link.
    const auto check = [&](const QString& why, const QStringList& backupsExpected) {
        EXPECT_EQ(titlesIn(m_path), titles) << qPrintable(why);
        EXPECT_EQ(queryRaw(QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"))
            << qPrintable(why);
        EXPECT_TRUE(backupsExpected.contains(ownersIn(backupPath())))
            << qPrintable(why) << ": " << qPrintable(ownersIn(backupPath()));
        // Different inode numbers show the backup never shares the catalogue's file.
        EXPECT_NE(statOf(backupPath()).st_ino, statOf(m_path).st_ino) << qPrintable(why);

        OpenCatalogue(m_catalogue);  // the next start
        EXPECT_TRUE(m_catalogue.isAvailable()) << qPrintable(why);
        EXPECT_EQ(folderEntries(),
                  (QStringList{QStringLiteral("Shelvio.mdb"), QStringLiteral("ShelvioBckUp.mdb")}))
            << qPrintable(why);
        EXPECT_EQ(statOf(m_path).st_nlink, 1u) << qPrintable(why);
    };
    // Each run starts from a closed catalogue and a fresh old backup, then passes both paths and
    // the optional step number to the runner.
    const auto runBackup = [&](QProcess& runner, const QStringList& stopAt) {
        m_catalogue.close();
        writeOldBackup();
        runner.start(QStringLiteral(STORE_BACKUP_RUNNER),
                     QStringList{m_path, backupPath()} + stopAt);
        EXPECT_TRUE(runner.waitForStarted());
    };

    const BackupStep steps[] = {BackupStep::Compacted, BackupStep::PreviousFileKept,
                                BackupStep::CatalogueReplaced, BackupStep::BackupReplaced};
    for (const BackupStep step : steps) {
        const QString why = QStringLiteral("killed at step %1").arg(static_cast<int>(step));
        QProcess runner;
        runBackup(runner, {QString::number(static_cast<int>(step))});
        runner.waitForFinished();
        ASSERT_EQ(runner.exitStatus(), QProcess::CrashExit) << qPrintable(why);
        // Only a kill at BackupReplaced may leave the new backup in place; a kill at any earlier
        // step must leave the old backup.
        check(why, {step == BackupStep::BackupReplaced ? catalogueOwners : oldBackupOwners});
    }

    // Killed from outside at some moment, wherever the backup has got to.
    for (const int delay : {0, 2, 5}) {
        const QString why = QStringLiteral("killed after %1 ms").arg(delay);
        QProcess runner;
        runBackup(runner, {});
        // Waiting for the runner's "started" line makes the kill land after the process has begun;
        // after 0, 2 or 5 ms the backup may be either the old one or the new one.
        runner.waitForReadyRead();
        QThread::msleep(delay);
        runner.kill();
        runner.waitForFinished();
        check(why, {oldBackupOwners, catalogueOwners});
    }
}

// Leftover working files must be removed both by opening the catalogue and by a backup, with no
// message and no change to the catalogue's rows.
TEST_F(BackupTest, TheNextStartOrBackupRemovesWhatAnInterruptedBackupLeft) {
    const QString titles = titlesIn(m_path);
    const QStringList leftovers = {QStringLiteral("Shelvio.mdb.compacting"),
                                   QStringLiteral("Shelvio.mdb.compacting-journal"),
                                   QStringLiteral("ShelvioBckUp.mdb.saving")};
    for (const bool byBackup : {false, true}) {
        m_catalogue.close();
        for (const QString& name : leftovers) {
            QFile file(tempPath(QStringLiteral("home/") + name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("left over");
        }
        if (byBackup)
            BackupAndRepair(m_catalogue, {});
        else
            OpenCatalogue(m_catalogue);
        EXPECT_TRUE(services().messages.empty()) << byBackup;
        EXPECT_TRUE(m_catalogue.isAvailable()) << byBackup;
        EXPECT_EQ(titlesIn(m_path), titles) << byBackup;
        for (const QString& name : leftovers)
            EXPECT_TRUE(!folderEntries().contains(name)) << qPrintable(name) << byBackup;
    }
}

// A catalogue path that does not exist must be reported as an error, and neither the catalogue
// file nor a backup may be created.
TEST_F(BackupTest, ACatalogueThatIsNotThereIsReported) {
    WriteSetting(setting::DBPath, tempPath(QStringLiteral("home/gone.mdb")));
    BackupAndRepair(m_catalogue, {});
    ASSERT_GE(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Error"));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("home/gone.mdb"))));
    EXPECT_FALSE(QFile::exists(backupPath()));
}

}  // namespace
