/*
 * Checks where the program folder is found and what PrepareProgramFolder copies into it from an
 * installation folder. Missing files are copied, files already present are kept, and the catalogue
 * is placed only while settings store no catalogue path. The fixture saves HOME when it is built
 * and puts it back after each test, because one test replaces it.
 */
#include "shell/programfolder.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class ProgramFolderTest : public TestEnvironment {
protected:
    void TearDown() override {
        qputenv("HOME", m_home);
        TestEnvironment::TearDown();
    }

    static void writeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // An installation folder with a skin, a page script and the initial catalogue.
    QString makeInstall() {
        const QString install = tempPath(QStringLiteral("install"));
        writeFile(install + QStringLiteral("/Skins/Default - Orange/skin.ini"), "orange");
        writeFile(install + QStringLiteral("/dropdowncontent.js"), "installed");
        writeFile(install + QStringLiteral("/Shelvio.mdb"), "empty catalogue");
        return install;
    }

private:
    QByteArray m_home = qgetenv("HOME");
};

// A trailing slash in SHELVIO_HOME is dropped. Without that variable the folder sits under
// XDG_DATA_HOME, and without both it sits under HOME's .local/share.
TEST_F(ProgramFolderTest, FolderComesFromShelvioHomeThenXdgDataHome) {
    qputenv("SHELVIO_HOME", tempPath(QStringLiteral("custom/")).toUtf8());
    EXPECT_EQ(ProgramFolder(), tempPath(QStringLiteral("custom")));
    EXPECT_EQ(ProgramFile(QStringLiteral("Shelvio.mdb")),
              tempPath(QStringLiteral("custom/Shelvio.mdb")));

    qunsetenv("SHELVIO_HOME");
    EXPECT_EQ(ProgramFolder(), tempPath(QStringLiteral("data/Shelvio")));

    qunsetenv("XDG_DATA_HOME");
    qputenv("HOME", tempPath(QStringLiteral("user")).toUtf8());
    EXPECT_EQ(ProgramFolder(), tempPath(QStringLiteral("user/.local/share/Shelvio")));
}

TEST_F(ProgramFolderTest, FirstStartCopiesEverythingMissingButNeverOverwrites) {
    const QString install = makeInstall();
    writeFile(ProgramFile(QStringLiteral("dropdowncontent.js")), "changed by the user");
    // The installed skin is read-only, yet its copy must come out writable, so copying must not
    // carry over the source's permissions.
    QFile::setPermissions(install + QStringLiteral("/Skins/Default - Orange/skin.ini"),
                          QFile::ReadOwner);

    PrepareProgramFolder(install);

    const QString skin = ProgramFile(QStringLiteral("Skins/Default - Orange/skin.ini"));
    EXPECT_EQ(readFile(skin), "orange");
    EXPECT_TRUE(QFileInfo(skin).isWritable());
    EXPECT_EQ(readFile(ProgramFile(QStringLiteral("dropdowncontent.js"))), "changed by the user");
    EXPECT_EQ(readFile(ProgramFile(QStringLiteral("Shelvio.mdb"))), "empty catalogue");
}

TEST_F(ProgramFolderTest, CatalogueIsPlacedOnlyWhileNoneIsStored) {
    const QString install = makeInstall();
    CreateSettingsKey();
    // A stored catalogue path, even one naming a file that does not exist, stops the initial
    // catalogue from being copied, while the other files are still copied.
    WriteSetting(setting::DBPath, ProgramFile(QStringLiteral("Shelvio.mdb")));

    PrepareProgramFolder(install);

    EXPECT_FALSE(QFileInfo::exists(ProgramFile(QStringLiteral("Shelvio.mdb"))));
    EXPECT_TRUE(QFileInfo::exists(ProgramFile(QStringLiteral("dropdowncontent.js"))));
}

// A catalogue already in the program folder stays exactly as the user left it.
TEST_F(ProgramFolderTest, AnExistingCatalogueIsNeverReplaced) {
    const QString install = makeInstall();
    writeFile(ProgramFile(QStringLiteral("Shelvio.mdb")), "my discs");
    PrepareProgramFolder(install);
    EXPECT_EQ(readFile(ProgramFile(QStringLiteral("Shelvio.mdb"))), "my discs");
}

}  // namespace
