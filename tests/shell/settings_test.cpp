#include "shell/settings.h"
#include "shell/settingnames.h"
#include "testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class SettingsTest : public TestEnvironment {};

TEST_F(SettingsTest, AnythingMissingReadsEmpty) {
    ASSERT_FALSE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_EQ(ReadSetting(setting::Skin), QString());
    EXPECT_EQ(ReadSetting(QStringLiteral("Software\\Elsewhere"), setting::Skin), QString());

    CreateSettingsKey();
    EXPECT_TRUE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_EQ(ReadSetting(setting::Skin), QString());
}

TEST_F(SettingsTest, WriteIntoMissingKeyStoresNothingUntilTheKeyIsCreated) {
    EXPECT_NE(WriteSetting(setting::View, QStringLiteral("Thumb")), 0);
    EXPECT_FALSE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_EQ(ReadSetting(setting::View), QString());

    CreateSettingsKey();
    EXPECT_EQ(WriteSetting(setting::View, QStringLiteral("Thumb")), 0);
    EXPECT_EQ(ReadSetting(setting::View), QStringLiteral("Thumb"));

    // Creating the key again keeps what it holds.
    CreateSettingsKey();
    EXPECT_EQ(ReadSetting(setting::View), QStringLiteral("Thumb"));
}

TEST_F(SettingsTest, ValuesAreStoredInTheirTextForm) {
    CreateSettingsKey();
    const struct {
        QVariant value;
        QString text;
    } cases[] = {
        {2, QStringLiteral("2")},
        {-1440, QStringLiteral("-1440")},
        {true, QStringLiteral("True")},
        {false, QStringLiteral("False")},
        {QDate(2024, 3, 7), QStringLiteral("03/07/2024")},
        {0.25, QStringLiteral("0.25")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_EQ(WriteSetting(setting::UpdateDt, c.value), 0);
        EXPECT_EQ(ReadSetting(setting::UpdateDt), c.text);
    }
}

TEST_F(SettingsTest, TextsRoundTripExactlyThroughTheFile) {
    CreateSettingsKey();
    const QString texts[] = {
        QStringLiteral("Smith, John"),
        QStringLiteral("say \"hi\" and 'bye'"),
        QStringLiteral("a=b"),
        QStringLiteral("Zo\u00eb \u2013 \u65e5\u672c"),
        QStringLiteral("  padded  "),
        QStringLiteral("/home/user/My Skins/Default - Orange/"),
        QStringLiteral("C:\\Program Files\\x"),
        QStringLiteral("@at the start"),
        QStringLiteral("; not a comment # either"),
        QStringLiteral("[General]"),
        QString(),
    };
    for (int i = 0; i < int(std::size(texts)); ++i)
        ASSERT_EQ(WriteSetting(QStringLiteral("V%1").arg(i), texts[i]), 0);

    // Read from a copy in a fresh folder, so the file itself is parsed, not a cache.
    const QString moved = tempPath(QStringLiteral("config2"));
    QDir().mkpath(moved + QStringLiteral("/Shelvio"));
    ASSERT_TRUE(QFile::copy(SettingsFilePath(), moved + QStringLiteral("/Shelvio/Shelvio.ini")));
    qputenv("XDG_CONFIG_HOME", moved.toUtf8());
    for (int i = 0; i < int(std::size(texts)); ++i)
        EXPECT_EQ(ReadSetting(QStringLiteral("V%1").arg(i)), texts[i]) << i;
}

TEST_F(SettingsTest, AnEntryThatIsNotPlainTextReadsEmpty) {
    CreateSettingsKey();
    QFile file(SettingsFilePath());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Tip=Year, Genre\nView=Thumb\n");
    file.close();
    EXPECT_EQ(ReadSetting(setting::Tip), QString());
    EXPECT_EQ(ReadSetting(setting::View), QStringLiteral("Thumb"));
}

TEST_F(SettingsTest, DocumentsFolderComesFromTheUserDirectories) {
    const QString documents = tempPath(QStringLiteral("My Documents"));
    QDir().mkpath(documents);
    QDir().mkpath(tempPath(QStringLiteral("config")));
    QFile dirs(tempPath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();

    EXPECT_EQ(ReadSetting(kShellFoldersKey, kDocumentsValue), documents);
    EXPECT_EQ(ReadSetting(kShellFoldersKey, QStringLiteral("Desktop")), QString());
    // That key is read, never written.
    CreateSettingsKey();
    EXPECT_NE(WriteSetting(kShellFoldersKey, kDocumentsValue, QStringLiteral("/tmp")), 0);
}

}  // namespace
