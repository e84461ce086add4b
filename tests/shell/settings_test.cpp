/*
 * Tests the settings file: raw text access through
 * `ReadSetting`/`WriteSetting`/`CreateSettingsKey`, and the typed `setting::` entries that parse
 * that text. Each test starts without a settings file, and writes fail with a nonzero result until
 * `CreateSettingsKey` has created it. Values are stored as text: booleans as True/False, dates as
 * MM/dd/yyyy. Typed reads accept only the exact text of their kind and otherwise fall back to that
 * entry's default. The `ReadCase` table runs each case against a freshly recreated file.
 */
#include "shell/settings.h"
#include "shell/settingnames.h"
#include "testenvironment.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <optional>
#include <string>

namespace {

class SettingsTest : public TestEnvironment {};

// A value read through the settings table, as text for comparing and printing.
std::string shown(bool value) {
    // The `shown` overloads turn every kind of typed read into one comparable string, so a single
    // table can hold all kinds and gtest prints a readable value when a case fails.
    return value ? "on" : "off";
}
std::string shown(const std::optional<bool>& value) {
    return value ? shown(*value) : "not set";
}
std::string shown(const std::optional<QDate>& value) {
    return value ? value->toString(Qt::ISODate).toStdString() : "not set";
}
std::string shown(const QString& value) {
    return '"' + value.toStdString() + '"';
}

// One table row: the setting's name, a closure that reads it through its typed entry, the raw text
// to store first, and the expected `shown` text.
struct ReadCase {
    QString name;
    std::function<std::string()> read;
    std::optional<const char*> stored;  // nothing: never written
    std::string value;
};
template <SettingKind Kind>
ReadCase readCase(const Setting<Kind>& entry, std::optional<const char*> stored,
                  std::string value) {
    // The entry is captured by value, so the closure keeps working after `readCase` returns.
    // Overload resolution on `entry.read()`'s return type picks the matching `shown`.
    return {QString(entry.name), [entry] { return shown(entry.read()); }, stored, std::move(value)};
}

TEST_F(SettingsTest, AnythingMissingReadsEmpty) {
    // The environment must give each test an empty configuration; everything below depends on
    // this.
    ASSERT_FALSE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_EQ(ReadSetting(setting::Skin), QString());
    EXPECT_EQ(ReadSetting(QStringLiteral("Software\\Elsewhere"), setting::Skin), QString());

    CreateSettingsKey();
    EXPECT_TRUE(QFileInfo::exists(SettingsFilePath()));
    EXPECT_EQ(ReadSetting(setting::Skin), QString());
}

TEST_F(SettingsTest, WriteIntoMissingKeyStoresNothingUntilTheKeyIsCreated) {
    // Writing before the key exists returns nonzero and creates no file as a side effect.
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
    // Each value is written through a `QVariant` and read back as stored text. For example,
    // `QDate(2024, 3, 7)` becomes "03/07/2024" (month first, zero-padded), and `true` becomes
    // "True", not "1".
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
        // All cases reuse one name, so each write must replace the text of the previous one.
        ASSERT_EQ(WriteSetting(setting::UpdateDt, c.value), 0);
        EXPECT_EQ(ReadSetting(setting::UpdateDt), c.text);
    }
}

TEST_F(SettingsTest, TextsRoundTripExactlyThroughTheFile) {
    CreateSettingsKey();
    // Each text holds something the file's syntax could misread: commas, quotes, "=", non-ASCII
    // letters, outer blanks, backslashes, a leading "@", comment characters, a section header, or
    // nothing at all.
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
    // Names run V0 to V10, one per text.
    for (int i = 0; i < int(std::size(texts)); ++i)
        ASSERT_EQ(WriteSetting(QStringLiteral("V%1").arg(i), texts[i]), 0);

    // Read from a copy in a fresh folder, so the file itself is parsed, not a cache.
    const QString moved = tempPath(QStringLiteral("config2"));
    // The copy's place mirrors the real file's: "<config home>/Shelvio/Shelvio.ini". Pointing
    // XDG_CONFIG_HOME at the new folder makes the reads below come from the copy.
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
    // Appended by hand, bypassing `WriteSetting`. The unquoted comma makes Tip something other
    // than a single text, so Tip reads empty while the next line still reads normally.
    file.write("Tip=Year, Genre\nView=Thumb\n");
    file.close();
    EXPECT_EQ(ReadSetting(setting::Tip), QString());
    EXPECT_EQ(ReadSetting(setting::View), QStringLiteral("Thumb"));
}

TEST_F(SettingsTest, DocumentsFolderComesFromTheUserDirectories) {
    // A user-dirs file in the environment's config folder names a documents folder. The
    // shell-folders key is answered from that file, not from the settings file.
    const QString documents = tempPath(QStringLiteral("My Documents"));
    QDir().mkpath(documents);
    QDir().mkpath(tempPath(QStringLiteral("config")));
    QFile dirs(tempPath(QStringLiteral("config/user-dirs.dirs")));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();

    EXPECT_EQ(ReadSetting(kShellFoldersKey, kDocumentsValue), documents);
    // A folder the file does not list reads empty.
    EXPECT_EQ(ReadSetting(kShellFoldersKey, QStringLiteral("Desktop")), QString());
    // That key is read, never written.
    CreateSettingsKey();
    // Refused even after the settings key exists.
    EXPECT_NE(WriteSetting(kShellFoldersKey, kDocumentsValue, QStringLiteral("/tmp")), 0);
}

TEST_F(SettingsTest, EachKindReadsItsTextOnceAndFallsBackToTheDefault) {
    using std::nullopt;
    const ReadCase cases[] = {
        // A check box: exactly "1" or "0", anything else the default.
        readCase(setting::Remote, nullopt, "off"),
        readCase(setting::Remote, "1", "on"),
        readCase(setting::Remote, "0", "off"),
        readCase(setting::Remote, " 1", "off"),
        readCase(setting::Remote, "True", "off"),
        readCase(setting::SlideLoop, nullopt, "on"),
        readCase(setting::SlideLoop, "0", "off"),
        readCase(setting::SlideLoop, "1", "on"),
        readCase(setting::SlideLoop, "", "on"),
        readCase(setting::SlideLoop, "2", "on"),
        readCase(setting::SlideLoop, "0.0", "on"),
        // "True" or "False", anything else not set.
        readCase(setting::SlideThumb, nullopt, "not set"),
        readCase(setting::SlideThumb, "True", "on"),
        readCase(setting::SlideThumb, "False", "off"),
        readCase(setting::SlideThumb, "true", "not set"),
        readCase(setting::SlideThumb, "1", "not set"),
        // One of a list, matched exactly, else the default.
        readCase(setting::Screen, nullopt, "\"Full Screen\""),
        readCase(setting::Screen, "Widescreen", "\"Widescreen\""),
        readCase(setting::Screen, "Wide", "\"Full Screen\""),
        readCase(setting::Screen, "widescreen", "\"Full Screen\""),
        readCase(setting::View, nullopt, "\"Normal\""),
        readCase(setting::View, "Thumb", "\"Thumb\""),
        readCase(setting::Tip, nullopt, "\"\""),
        readCase(setting::Tip, "Run Time", "\"Run Time\""),
        readCase(setting::Tip, "Cast", "\"\""),
        // The date of the last update check, in the form it is stored in.
        readCase(setting::UpdateDt, "03/01/2024", "2024-03-01"),
        readCase(setting::UpdateDt, "3/1/2024", "2024-03-01"),
        readCase(setting::UpdateDt, "12/31/2023", "2023-12-31"),
        readCase(setting::UpdateDt, nullopt, "not set"),
        readCase(setting::UpdateDt, "", "not set"),
        readCase(setting::UpdateDt, "soon", "not set"),
        readCase(setting::UpdateDt, "31/12/2023", "not set"),
        readCase(setting::UpdateDt, "02/30/2024", "not set"),
        readCase(setting::UpdateDt, "2024-03-01", "not set"),
        readCase(setting::UpdateDt, "3/1/24", "not set"),
        // Text is read as it is; its default is only written, when first needed.
        readCase(setting::SlideSec, nullopt, "\"\""),
        readCase(setting::SlideSec, " 7 ", "\" 7 \""),
        // A site: the default when empty, HTTPS for a bare host, no trailing "/".
        readCase(setting::CatalogueSite, nullopt, "\"https://www.dvdempire.com\""),
        readCase(setting::CatalogueSite, "  ", "\"https://www.dvdempire.com\""),
        readCase(setting::CatalogueSite, "127.0.0.1:8080/", "\"https://127.0.0.1:8080\""),
        readCase(setting::VendorSite, " http://h/site// ", "\"http://h/site\""),
    };
    for (const ReadCase& c : cases) {
        // The trace names the setting and the raw text it was given, so a failing row can be
        // found.
        SCOPED_TRACE(c.name.toStdString() + " = " + (c.stored ? *c.stored : "(never written)"));
        // Removing and recreating the file means no case sees text left by an earlier one.
        QFile::remove(SettingsFilePath());
        CreateSettingsKey();
        if (c.stored) {
            // The stored text goes in raw through the name, bypassing the typed write, so the
            // parser sees exactly this text.
            ASSERT_EQ(WriteSetting(c.name, QString::fromLatin1(*c.stored)), 0);
        }
        EXPECT_EQ(c.read(), c.value);
    }
}

TEST_F(SettingsTest, EachKindWritesTheTextItIsStoredIn) {
    CreateSettingsKey();
    const auto stored = [](QAnyStringView name) { return ReadSetting(name).toStdString(); };
    EXPECT_FALSE(setting::SlideSec.isSet());
    // `writeDefault` stores the default's text. For SlideSec that is "3", even though its typed
    // read of a missing value gives empty text.
    setting::SlideSec.writeDefault();
    setting::SlideLoop.writeDefault();
    setting::Update.writeDefault();
    EXPECT_TRUE(setting::SlideSec.isSet());
    EXPECT_EQ(stored(setting::SlideSec), "3");
    EXPECT_EQ(stored(setting::SlideLoop), "1");
    EXPECT_EQ(stored(setting::Update), "At Startup");

    // A check box writes "1"/"0", while SlideThumb writes "True"/"False": the same bool is stored
    // differently by kind.
    setting::Remote.write(true);
    EXPECT_EQ(stored(setting::Remote), "1");
    setting::Remote.write(false);
    EXPECT_EQ(stored(setting::Remote), "0");
    setting::SlideThumb.write(true);
    EXPECT_EQ(stored(setting::SlideThumb), "True");
    setting::SlideThumb.write(false);
    EXPECT_EQ(stored(setting::SlideThumb), "False");
    setting::UpdateDt.write(QDate(2024, 3, 7));
    EXPECT_EQ(stored(setting::UpdateDt), "03/07/2024");
    // The date written as text reads back as the same date through the typed read.
    EXPECT_EQ(setting::UpdateDt.read(), QDate(2024, 3, 7));
    setting::Screen.write(QStringLiteral("Widescreen"));
    EXPECT_EQ(stored(setting::Screen), "Widescreen");

    // Without the key nothing is stored, as with any value.
    QFile::remove(SettingsFilePath());
    // With the file removed, the typed write fails like a raw one and leaves the entry unset.
    EXPECT_NE(setting::Remote.write(true), 0);
    EXPECT_FALSE(setting::Remote.isSet());
}

}  // namespace
