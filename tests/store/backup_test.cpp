#include "cataloguefixture.h"

#include "shell/settingnames.h"
#include "shell/settings.h"
#include "store/backup.h"
#include "store/database.h"

#include <QDir>
#include <QFile>

namespace {

class BackupTest : public CatalogueFixture {
protected:
    void SetUp() override {
        CatalogueFixture::SetUp();
        for (int i = 0; i < 40; ++i)
            setCover(addDisc(QStringLiteral("Disc %1").arg(i), 1990 + i), QByteArray(20000, 'c'));
        runRaw(QStringLiteral(
            "DELETE FROM dvd WHERE id % 2 = 0"));  // leaves free pages to compact away
        OpenCatalogue(m_catalogue);
        ASSERT_TRUE(m_catalogue.isAvailable());
    }

    QString backupPath() const { return tempPath(QStringLiteral("home/ShelvioBckUp.mdb")); }
    QStringList folderEntries() const {
        return QDir(tempPath(QStringLiteral("home"))).entryList(QDir::Files, QDir::Name);
    }
    QString titlesIn(const QString& path) {
        const QString saved = m_path;
        m_path = path;
        const QString titles = queryRaw(QStringLiteral(
            "SELECT group_concat(title, '|') FROM (SELECT title FROM dvd ORDER BY id)"));
        m_path = saved;
        return titles;
    }
};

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
    BackupAndRepair(m_catalogue, {});
    EXPECT_TRUE(services().messages.empty());
    const QString saved = m_path;
    m_path = backupPath();
    EXPECT_EQ(queryRaw(QStringLiteral("SELECT count(*) FROM owner WHERE owner = 'second'")),
              QStringLiteral("1"));
    m_path = saved;
}

TEST_F(BackupTest, TheSamePathIsRefusedButTheBackupPathIsStored) {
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

TEST_F(BackupTest, ABackupPathWithoutTheExtensionWorks) {
    const QString titles = titlesIn(m_path);
    WriteSetting(setting::DBKPath, tempPath(QStringLiteral("home/catalogue-copy")));
    BackupAndRepair(m_catalogue, {});
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(titlesIn(m_path), titles);
    EXPECT_EQ(titlesIn(tempPath(QStringLiteral("home/catalogue-copy"))), titles);
}

TEST_F(BackupTest, AFailureLeavesTheCatalogueAsItWasAndOpen) {
    const QString titles = titlesIn(m_path);
    struct FailureCase {
        QString backup;
        const char* why;
    };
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
    }
}

TEST_F(BackupTest, ACatalogueThatIsNotThereIsReported) {
    WriteSetting(setting::DBPath, tempPath(QStringLiteral("home/gone.mdb")));
    BackupAndRepair(m_catalogue, {});
    ASSERT_GE(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Error"));
    EXPECT_FALSE(QFile::exists(tempPath(QStringLiteral("home/gone.mdb"))));
    EXPECT_FALSE(QFile::exists(backupPath()));
}

}  // namespace
