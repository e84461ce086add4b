/*
 * Tests two parts of skin handling: reading the downloadable skin list and marking installed
 * entries, and unpacking a skin archive into the Skins folder. The list tests feed bytes straight
 * to ReadSkinList and SkinListEntry. The archive tests build each zip with MakeZip into a
 * temporary file, call InstallSkinArchive against an installed "Night" skin, and compare the whole
 * test tree before and after to show that a refused archive writes nothing.
 */
#include "testenvironment.h"
#include "zipfixture.h"

#include "shell/programfolder.h"
#include "skins/skinarchive.h"
#include "skins/skincatalogue.h"
#include "skins/skinstate.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Adds nothing to TestEnvironment; it only gives the list tests a fixture of their own.
class SkinListTest : public TestEnvironment {};

TEST_F(SkinListTest, UnsafeNamesAreLeftOutAndAWebPageEndsTheList) {
    const QString hundred(100, QLatin1Char('n'));
    // Both line ends work. Kept are plain names, one of exactly 100 characters and a non-ASCII
    // one; left out are names with a slash, a backslash, a dot anywhere, a tab, an empty line and
    // one of 101 characters. The doctype line ends the list, so "After" is never read.
    const QString text =
        QStringLiteral("Night\r\nDefault - Orange\r\n") + QStringLiteral("a/b\n") +
        QStringLiteral("a\\b\n") + QStringLiteral("..\n") + QStringLiteral(".hidden\n") +
        QStringLiteral("Mr. Blue\n") + QStringLiteral("tab\there\n") + QStringLiteral("\n") +
        hundred + QStringLiteral("\n") + hundred + QStringLiteral("x\n") +
        QStringLiteral("Café Noir\n") + QStringLiteral("<!doctype html><html>\nAfter\n");
    const SkinListReading reading = ReadSkinList(text.toUtf8());
    EXPECT_EQ(reading.names,
              (QStringList{QStringLiteral("Night"), QStringLiteral("Default - Orange"), hundred,
                           QStringLiteral("Café Noir")}));
    EXPECT_TRUE(reading.stoppedAtWebPage);

    // Without a trailing line end the last name still counts, and with no web page
    // stoppedAtWebPage stays false.
    const SkinListReading plain = ReadSkinList("Night\nBlue");
    EXPECT_EQ(plain.names, (QStringList{QStringLiteral("Night"), QStringLiteral("Blue")}));
    EXPECT_FALSE(plain.stoppedAtWebPage);
}

TEST_F(SkinListTest, InstalledMarkNeedsTheExactMenuCaption) {
    const QStringList menu{QStringLiteral("Default - Orange"), QStringLiteral("Night")};
    // The mark is two spaces then "(Installed)", added only for an exact, case-sensitive caption;
    // a lower-case or shortened name comes back unchanged.
    EXPECT_EQ(SkinListEntry(QStringLiteral("Default - Orange"), menu),
              QStringLiteral("Default - Orange  (Installed)"));
    EXPECT_EQ(SkinListEntry(QStringLiteral("night"), menu), QStringLiteral("night"));
    EXPECT_EQ(SkinListEntry(QStringLiteral("Nigh"), menu), QStringLiteral("Nigh"));
}

// Archives unpacked into the test's Skins folder, beside an installed skin "Night".
class SkinArchiveTest : public TestEnvironment {
protected:
    // Each test starts with Night holding btn.jpg and a file only the old skin has, so a
    // replacement can be seen to drop it.
    void SetUp() override {
        TestEnvironment::SetUp();
        QDir().mkpath(SkinsFolder() + QStringLiteral("/Night"));
        write(QStringLiteral("Night/btn.jpg"), "old button");
        write(QStringLiteral("Night/old.jpg"), "only in the old skin");
    }
    void write(const QString& inSkins, const QByteArray& bytes) {
        QFile file(QDir(SkinsFolder()).filePath(inSkins));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A file that cannot be opened reads as "<missing>", so absence can be compared like any
    // content.
    static QByteArray read(const QString& inSkins) {
        QFile file(QDir(SkinsFolder()).filePath(inSkins));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    Status install(const std::vector<ZipEntry>& entries, const SkinArchiveLimits& limits = {}) {
        // The archive goes to the same path each time and is truncated, so each install sees only
        // its own entries; the skin name passed is always Night.
        const QString path = tempPath(QStringLiteral("skin.zip"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(MakeZip(entries));
        file.close();
        return InstallSkinArchive(path, SkinsFolder(), QStringLiteral("Night"), limits);
    }
    // Every file and folder below the program folder's parent, the test's whole tree.
    QStringList everything() const {
        QStringList found;
        QDirIterator it(tempPath(QString()),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) found << it.next();
        // The archive is absent when the first snapshot is taken but present after each install,
        // so it is left out of every list.
        found.removeAll(tempPath(QStringLiteral("skin.zip")));
        found.sort();
        return found;
    }
};

TEST_F(SkinArchiveTest, InstallsANewSkinAndReplacesAnInstalledOneWhole) {
    ASSERT_TRUE(install({{QStringLiteral("Night/")},
                         {QStringLiteral("Night/btn.jpg"), "new button"},
                         {QStringLiteral("Night/sub/colors.txt"), "Text=RGB(1,2,3)"}}));
    // The old folder is replaced whole, not merged: new files and subfolders appear and old.jpg is
    // gone.
    EXPECT_EQ(read(QStringLiteral("Night/btn.jpg")), "new button");
    EXPECT_EQ(read(QStringLiteral("Night/sub/colors.txt")), "Text=RGB(1,2,3)");
    EXPECT_EQ(read(QStringLiteral("Night/old.jpg")), "<missing>");
    // No work folder is left beside the skins.
    EXPECT_EQ(QDir(SkinsFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("Night")});

    // A folder entry is not needed; "./" and doubled separators are harmless.
    ASSERT_TRUE(install({{QStringLiteral("./Night//btn.jpg"), "third"}}));
    EXPECT_EQ(read(QStringLiteral("Night/btn.jpg")), "third");
}

TEST_F(SkinArchiveTest, UnsafeArchivesWriteNothingAndLeaveTheInstalledSkin) {
    const QByteArray big(1001, 'z');
    struct Case {
        const char* what;
        std::vector<ZipEntry> entries;
        SkinArchiveLimits limits = {};
    };
    // Every row must be refused: paths climbing out through "..", an absolute path, the row named
    // link, an entry outside Night or with no skin folder, an empty archive, or one over a size or
    // count limit. The limit rows set one field and keep the rest at their defaults; one row
    // checks the default entry size itself by going one byte over it.
    const Case cases[] = {
        {"upwards", {{QStringLiteral("Night/btn.jpg"), "new"}, {QStringLiteral("../x"), "x"}}},
        {"upwards inside", {{QStringLiteral("Night/../../../x"), "x"}}},
        {"absolute",
         {{QStringLiteral("Night/btn.jpg"), "new"}, {QStringLiteral("/tmp/abs-x"), "x"}}},
        {"link",
         {{QStringLiteral("Night/btn.jpg"), "new"},
          {QStringLiteral("Night/link"), "/etc/passwd", true}}},
        {"outside the skin",
         {{QStringLiteral("Night/btn.jpg"), "new"}, {QStringLiteral("Day/x"), "x"}}},
        {"no skin folder", {{QStringLiteral("btn.jpg"), "new"}}},
        {"empty", {}},
        {"entry over the limit", {{QStringLiteral("Night/btn.jpg"), big}}, {.entrySize = 1000}},
        {"over the real limit",
         {{QStringLiteral("Night/btn.jpg"), QByteArray(SkinArchiveLimits{}.entrySize + 1, '\0')}}},
        {"total over the limit",
         {{QStringLiteral("Night/a.jpg"), big}, {QStringLiteral("Night/b.jpg"), big}},
         {.totalSize = 1500}},
        {"too many files",
         {{QStringLiteral("Night/a.jpg"), "a"}, {QStringLiteral("Night/b.jpg"), "b"}},
         {.entryCount = 1}},
    };
    // Taken once before all rows, so a row that left anything behind also fails every later
    // comparison.
    const QStringList before = everything();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Status status = install(c.entries, c.limits);
        EXPECT_FALSE(status);
        // A status that wrongly succeeded has no error to read, so the rest of the row is skipped.
        if (status) continue;
        EXPECT_EQ(status.error().number, skinarchiveerror::BadArchive);
        EXPECT_FALSE(status.error().description.isEmpty());
        EXPECT_EQ(everything(), before);
        EXPECT_EQ(read(QStringLiteral("Night/btn.jpg")), "old button");
        // The absolute row must not have written outside the test tree either.
        EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/abs-x")));
    }

    // Text that is not a zip at all, such as a saved web error page, is refused the same way under
    // default limits.
    QFile garbage(tempPath(QStringLiteral("skin.zip")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write("<html>Not Found</html>");
    garbage.close();
    const Status notAZip =
        InstallSkinArchive(garbage.fileName(), SkinsFolder(), QStringLiteral("Night"));
    ASSERT_FALSE(notAZip);
    EXPECT_EQ(notAZip.error().number, skinarchiveerror::BadArchive);
    EXPECT_EQ(everything(), before);
}

}  // namespace
