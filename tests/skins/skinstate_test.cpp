/*
 * Tests loading and choosing skins against real folders built by SkinFixture. LoadSkin runs at
 * start-up: it reads the stored skin path, falls back to the default skin when that folder is
 * gone, loads the background, skin and button pictures and the three colours, reports progress at
 * five points and raises boxes through services(), which records them. ChooseSkin loads a skin
 * picked from the menu and stores it, but in the cases shown neither falls back nor deletes skins.
 * Each test checks the state, the stored setting, the boxes in order and the progress.
 */
#include "skins/skinstate.h"
#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skinfixture.h"
#include "skins/colorfile.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

namespace {

// Wider than 3:2 and narrower, so one picks bkgrndw.jpg and the other bkgrnd.jpg.
const QSize kWideScreen(1920, 1080);
const QSize kNarrowScreen(1280, 1024);

class LoadSkinTest : public SkinFixture {
protected:
    void load(QSize screen) {
        // Every progress position reported is kept, so tests can check that all five arrived in
        // order.
        LoadSkin(m_state, screen, [this](int position) { m_progress.push_back(position); });
    }
    QString storedSkin() const { return ReadSetting(setting::Skin); }
    std::vector<QString> messageTexts() {
        std::vector<QString> texts;
        // services() records each box request, so its text can be compared.
        for (const MessageBoxRequest& m : services().messages) texts.push_back(m.text);
        return texts;
    }

    SkinState m_state;
    std::vector<int> m_progress;
};

// The five positions LoadSkin reports, in order; every loading test, even a failing one, expects
// all of them.
const std::vector<int> kAllProgress{800, 1200, 1600, 2000, 2400};

TEST(SkinPaths, FolderNamesAndScreenShape) {
    // The environment variable sets the program folder; its old value is put back afterwards.
    const QByteArray home = qgetenv("SHELVIO_HOME");
    qputenv("SHELVIO_HOME", "/somewhere/Shelvio");
    EXPECT_EQ(SkinsFolder(), QStringLiteral("/somewhere/Shelvio/Skins"));
    EXPECT_EQ(DefaultSkinPath(), QStringLiteral("/somewhere/Shelvio/Skins/Default - Orange/"));
    EXPECT_EQ(SkinPathFor(QStringLiteral("Night")),
              QStringLiteral("/somewhere/Shelvio/Skins/Night/"));
    qputenv("SHELVIO_HOME", home);

    // 1440x960 is exactly 3:2 and gets bkgrnd.jpg while 1441x960 gets bkgrndw.jpg, placing the
    // switch just above that shape.
    const struct {
        QSize screen;
        const char* picture;
    } screens[] = {
        {{1920, 1080}, "bkgrndw.jpg"}, {{1280, 1024}, "bkgrnd.jpg"}, {{1440, 960}, "bkgrnd.jpg"},
        {{1441, 960}, "bkgrndw.jpg"},  {{1024, 768}, "bkgrnd.jpg"},  {{2560, 1080}, "bkgrndw.jpg"},
    };
    for (const auto& s : screens)
        EXPECT_EQ(BackgroundPictureName(s.screen), QLatin1StringView(s.picture))
            << s.screen.width() << "x" << s.screen.height();
}

TEST_F(LoadSkinTest, SkinsMenuListsEntriesWithoutADot) {
    makeSkin(QStringLiteral("Default - Orange"), 1);
    makeSkin(QStringLiteral("Night"), 2);
    // List.txt and Night.zip have dots, so neither is listed.
    writeFile(SkinsFolder() + QStringLiteral("/List.txt"), "Night\r\n");
    writeFile(SkinsFolder() + QStringLiteral("/Night.zip"), "PK");
    EXPECT_EQ(ListSkinNames(SkinsFolder()),
              QStringList({QStringLiteral("Default - Orange"), QStringLiteral("Night")}));

    // A file without an extension counts as much as a folder does.
    writeFile(SkinsFolder() + QStringLiteral("/Attic"), "");
    // Attic joins the two skin folders.
    EXPECT_EQ(ListSkinNames(SkinsFolder()).size(), 3);
    // A missing folder lists nothing.
    EXPECT_TRUE(ListSkinNames(SkinsFolder() + QStringLiteral("/none")).isEmpty());

    const QString night = SkinPathFor(QStringLiteral("Night"));
    EXPECT_TRUE(IsCurrentSkin(QStringLiteral("Night"), night));
    EXPECT_FALSE(IsCurrentSkin(QStringLiteral("Default - Orange"), night));
    // The match is case-sensitive.
    EXPECT_FALSE(IsCurrentSkin(QStringLiteral("night"), night));
    // The name only has to occur somewhere in the path.
    EXPECT_TRUE(IsCurrentSkin(QStringLiteral("Night"), SkinPathFor(QStringLiteral("Nightfall"))));
}

TEST_F(LoadSkinTest, LoadsTheStoredSkinInOrder) {
    makeSkin(QStringLiteral("Default - Orange"), 1);
    // Spaces round the numbers and bare line feeds are accepted in a real colors.txt.
    makeSkin(
        QStringLiteral("Night"), 2, {},
        QStringLiteral("Text=RGB( 200 , 10 , 10 )\nHeading=RGB(255,128,0)\nBckgrnd=RGB(0,0,64)\n"));
    setSkinSetting(QStringLiteral("Night"));

    load(kWideScreen);

    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(m_state.SkinPath, SkinPathFor(QStringLiteral("Night")));
    EXPECT_EQ(storedSkin(), SkinPathFor(QStringLiteral("Night")));
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(2, File::WideBackground));
    EXPECT_EQ(m_state.SkinPicture.size(), pictureSize(2, File::Skin));
    EXPECT_EQ(m_state.SkinPictureB.size(), pictureSize(2, File::SkinB));
    EXPECT_EQ(SkinColorToQColor(m_state.SkinTextColor), QColor(200, 10, 10));
    EXPECT_EQ(SkinColorToQColor(m_state.SkinHeadingColor), QColor(255, 128, 0));
    EXPECT_EQ(SkinColorToQColor(m_state.SkinBackColor), QColor(0, 0, 64));
    EXPECT_EQ(m_progress, kAllProgress);

    // The progress callback is optional; on a narrow screen bkgrnd.jpg is loaded instead.
    LoadSkin(m_state, kNarrowScreen);
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(2, File::Background));
}

TEST_F(LoadSkinTest, FirstStartCreatesTheKeyAndTakesTheDefaultSkin) {
    makeSkin(QStringLiteral("Default - Orange"), 1);
    // No settings file exists yet, as on a first start.
    ASSERT_FALSE(QFileInfo::exists(SettingsFilePath()));

    load(kNarrowScreen);

    EXPECT_EQ(storedSkin(), DefaultSkinPath());
    EXPECT_EQ(m_state.SkinPath, DefaultSkinPath());
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(1, File::Background));
    // White comes from the fixture's default colors.txt.
    EXPECT_EQ(m_state.SkinTextColor, 0xFFFFFFu);
    EXPECT_TRUE(services().messages.empty());
}

TEST_F(LoadSkinTest, MissingSkinFolderFallsBackToTheDefaultSilently) {
    makeSkin(QStringLiteral("Default - Orange"), 1, {},
             QStringLiteral("Text=RGB(1,1,1)\nHeading=RGB(2,2,2)\nBckgrnd=RGB(3,3,3)\n"));
    setSkinSetting(QStringLiteral("Deleted Since"));

    load(kWideScreen);

    EXPECT_TRUE(services().messages.empty());
    // The stored path is rewritten to the default, so the next start goes there directly.
    EXPECT_EQ(storedSkin(), DefaultSkinPath());
    EXPECT_EQ(m_state.SkinPath, DefaultSkinPath());
    // The fallback loads the default's "bkgrnd.jpg", whatever the screen.
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(1, File::Background));
    EXPECT_EQ(m_state.SkinPicture.size(), pictureSize(1, File::Skin));
    EXPECT_EQ(m_state.SkinPictureB.size(), pictureSize(1, File::SkinB));
    EXPECT_EQ(m_state.SkinBackColor, 0x030303u);
    EXPECT_EQ(m_progress, kAllProgress);
}

TEST_F(LoadSkinTest, DefaultSkinGoneTooIsReportedOnceAndDeletesNothing) {
    makeSkin(QStringLiteral("Default - Blue"), 3);
    setSkinSetting(QStringLiteral("Deleted Since"));

    load(kNarrowScreen);

    // Default - Blue exists but is not used in its place, and its folder is kept.
    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].text,
              ErrorBoxText(skinerror::PathNotFound, QStringLiteral("Path not found")));
    EXPECT_TRUE(QFileInfo(SkinPathFor(QStringLiteral("Default - Blue"))).isDir());
    // The default path is stored even though its folder is missing.
    EXPECT_EQ(storedSkin(), DefaultSkinPath());
    EXPECT_TRUE(m_state.SkinPicture.isNull());
    // Progress still runs to the end after the failure.
    EXPECT_EQ(m_progress, kAllProgress);
}

TEST_F(LoadSkinTest, SkinWithoutButtonPictureIsReplacedByTheDefault) {
    makeSkin(QStringLiteral("Default - Orange"), 1, {},
             QStringLiteral("Text=RGB(1,1,1)\nHeading=RGB(2,2,2)\nBckgrnd=RGB(3,3,3)\n"));
    const QStringList family = {QStringLiteral("Default - Blue"), QStringLiteral("Default - Green"),
                                QStringLiteral("Default - Red"),
                                QStringLiteral("Default - Invert")};
    // Skins with ids 3 to 6, the ones expected to be deleted.
    for (int i = 0; i < family.size(); ++i) makeSkin(family[i], 3 + i);
    // Old lacks btn.jpg, the case that brings back the default.
    makeSkin(QStringLiteral("Old"), 2, {QStringLiteral("btn.jpg")},
             QStringLiteral("Text=RGB(9,9,9)\nHeading=RGB(9,9,9)\nBckgrnd=RGB(9,9,9)\n"));
    makeSkin(QStringLiteral("Night"), 8);
    setSkinSetting(QStringLiteral("Old"));
    // The default is stored before the box is up: a program ended from the box (or killed
    // while it waits) must not find the old skin again at the next start.
    QString storedWhileShown;
    // The hook runs while the box is up, so it captures the setting at that moment.
    services().whileShown = [&](const MessageBoxRequest&) { storedWhileShown = storedSkin(); };

    load(kNarrowScreen);

    ASSERT_EQ(services().messages.size(), 1u);
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Info"));
    EXPECT_EQ(services().messages[0].icon, MessageIcon::Information);
    EXPECT_EQ(services().messages[0].text,
              QStringLiteral("The default skin has been reapplied.\r\nPlease download skins "
                             "again to work with the latest update."));
    // Only the four named default variants are deleted; the default itself, Night and the old skin
    // stay.
    for (const QString& name : family)
        EXPECT_FALSE(QFileInfo::exists(SkinPathFor(name))) << name.toStdString();
    EXPECT_TRUE(QFileInfo(DefaultSkinPath()).isDir());
    EXPECT_TRUE(QFileInfo(SkinPathFor(QStringLiteral("Night"))).isDir());
    EXPECT_TRUE(QFileInfo(SkinPathFor(QStringLiteral("Old"))).isDir());

    EXPECT_EQ(storedWhileShown, DefaultSkinPath());
    EXPECT_EQ(storedSkin(), DefaultSkinPath());
    EXPECT_EQ(m_state.SkinPath, DefaultSkinPath());
    // Pictures stay the old skin's until the next start; the colours are the default's.
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(2, File::Background));
    EXPECT_EQ(m_state.SkinPicture.size(), pictureSize(2, File::Skin));
    EXPECT_EQ(m_state.SkinPictureB.size(), pictureSize(2, File::SkinB));
    EXPECT_EQ(m_state.SkinTextColor, 0x010101u);

    // The next start finds the default skin and says nothing.
    services().messages.clear();
    // A second start finds the default stored and loads its pictures, those of id 1.
    load(kNarrowScreen);
    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(m_state.SkinPicture.size(), pictureSize(1, File::Skin));
}

TEST_F(LoadSkinTest, OtherFailuresAreShownAndLoadingGoesOn) {
    makeSkin(QStringLiteral("Default - Orange"), 1);
    // Night lacks skinb.jpg and its heading line has a word for green.
    makeSkin(QStringLiteral("Night"), 2, {QStringLiteral("skinb.jpg")},
             QStringLiteral("Text=RGB(10,20,30)\nHeading=RGB(255,x,0)\nBckgrnd=RGB(1,2,3)\n"));
    // A file that is no picture fails like a missing one, with its own number.
    writeFile(SkinPathFor(QStringLiteral("Night")) + QStringLiteral("skin.jpg"), "not a picture");
    setSkinSetting(QStringLiteral("Night"));

    load(kNarrowScreen);

    // Boxes come in loading order, skin.jpg, then skinb.jpg, then the colours, and no failure
    // stops the loading.
    EXPECT_EQ(messageTexts(),
              (std::vector<QString>{
                  ErrorBoxText(skinerror::InvalidPicture, QStringLiteral("Invalid picture")),
                  ErrorBoxText(skinerror::FileNotFound, QStringLiteral("File not found")),
                  QStringLiteral("The colours of the skin \"Night\" could not all be read from "
                                 "its file colors.txt. The default colours are used for those "
                                 "that could not be read.")}));
    // Error boxes are titled Shelvio Error, unlike the colours box.
    EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Error"));
    EXPECT_EQ(storedSkin(), SkinPathFor(QStringLiteral("Night")));
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(2, File::Background));
    EXPECT_TRUE(m_state.SkinPicture.isNull());
    EXPECT_TRUE(m_state.SkinPictureB.isNull());
    // The unreadable heading falls back alone; the lines around it keep their values.
    EXPECT_EQ(m_state.SkinTextColor, 10u + 256u * 20u + 65536u * 30u);
    EXPECT_EQ(m_state.SkinHeadingColor, kDefaultHeadingColor);
    EXPECT_EQ(m_state.SkinBackColor, 1u + 256u * 2u + 65536u * 3u);
    EXPECT_EQ(m_progress, kAllProgress);
}

TEST_F(LoadSkinTest, UnreadableColoursAreSaidOnceAndTakeTheDefaultsForWhatIsMissing) {
    const QByteArray good = "Text=RGB(1,2,3)\r\nHeading=RGB(4,5,6)\r\nBckgrnd=RGB(7,8,9)\r\n";
    // Non-text content for the binary junk row.
    QByteArray junk(4096, '\0');
    for (int i = 0; i < junk.size(); ++i) junk[i] = static_cast<char>((i * 151 + 7) % 256);
    const std::optional<quint32> dflt;  // the default skin's colour
    struct Case {
        const char* what;
        std::optional<QByteArray> file;  // empty: no colors.txt
        std::optional<quint32> text, heading, back;
    };
    // Each line is judged alone: unreadable ones take defaults while readable neighbours keep
    // their values; a missing, empty or binary file gives all three defaults.
    const Case cases[] = {
        {"good", good, 0x030201u, 0x060504u, 0x090807u},
        {"one line", QByteArray("Text=RGB(1,2,3)\r\n"), 0x030201u, dflt, dflt},
        {"words", QByteArray("Text=RGB(red,green,blue)\nHeading=RGB(4,5,6)\nBckgrnd=RGB(7,8,9)"),
         dflt, 0x060504u, 0x090807u},
        {"out of range", QByteArray("Text=RGB(1,2,3)\nHeading=RGB(300,0,0)\nBckgrnd=RGB(0,0,-5)"),
         0x030201u, dflt, dflt},
        {"too few parts", QByteArray("Text=RGB(1,2)\nHeading=RGB(4,5,6)\nBckgrnd=RGB(7,8,9)"), dflt,
         0x060504u, 0x090807u},
        {"empty", QByteArray(), dflt, dflt, dflt},
        {"binary junk", junk, dflt, dflt, dflt},
        {"missing", std::nullopt, dflt, dflt, dflt},
        {"huge after three lines", good + QByteArray(1 << 20, 'x'), 0x030201u, 0x060504u,
         0x090807u},
        // Only the start of a huge file is read: a line that does not end there is not read.
        {"huge first line", QByteArray(1 << 20, '7') + "\n" + good, dflt, dflt, dflt},
    };
    const QString colorFile = SkinPathFor(QStringLiteral("Night")) + QStringLiteral("colors.txt");
    const QString message = QStringLiteral(
        "The colours of the skin \"Night\" could not all be read from its file colors.txt. "
        "The default colours are used for those that could not be read.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // colors.txt is left out and any file from the previous row removed, so each row starts
        // with only its own file.
        makeSkin(QStringLiteral("Night"), 2, {QStringLiteral("colors.txt")});
        QFile::remove(colorFile);
        if (c.file) writeFile(colorFile, *c.file);
        setSkinSetting(QStringLiteral("Night"));
        services().messages.clear();

        load(kNarrowScreen);

        // A row is complete only when all three colours are expected from the file; anything less
        // must bring the single information box.
        const bool complete = c.text && c.heading && c.back;
        EXPECT_EQ(messageTexts(),
                  complete ? std::vector<QString>{} : std::vector<QString>{message});
        if (!complete) {
            // The colours box is information, not an error.
            EXPECT_EQ(services().messages[0].title, QStringLiteral("Shelvio Info"));
        }
        EXPECT_EQ(m_state.SkinTextColor, c.text.value_or(kDefaultTextColor));
        EXPECT_EQ(m_state.SkinHeadingColor, c.heading.value_or(kDefaultHeadingColor));
        EXPECT_EQ(m_state.SkinBackColor, c.back.value_or(kDefaultBackColor));
        // The same file chosen from the Skins menu says and does the same.
        services().messages.clear();
        // ChooseSkin on the same folder must give the same box and the same heading.
        ChooseSkin(m_state, QStringLiteral("Night"), kNarrowScreen);
        EXPECT_EQ(messageTexts(),
                  complete ? std::vector<QString>{} : std::vector<QString>{message});
        EXPECT_EQ(m_state.SkinHeadingColor, c.heading.value_or(kDefaultHeadingColor));
    }
}

TEST_F(LoadSkinTest, ChoosingASkinReplacesTheWholeState) {
    makeSkin(QStringLiteral("Default - Orange"), 1);
    makeSkin(QStringLiteral("Night"), 2, {},
             QStringLiteral("Text=RGB(1,1,1)\nHeading=RGB(2,2,2)\nBckgrnd=RGB(3,3,3)\n"));
    setSkinSetting(QStringLiteral("Default - Orange"));
    load(kNarrowScreen);

    // A skin chosen for a wide screen gets the wide background, whatever screen the start used.
    ChooseSkin(m_state, QStringLiteral("Night"), kWideScreen);

    EXPECT_TRUE(services().messages.empty());
    EXPECT_EQ(m_state.SkinPath, SkinPathFor(QStringLiteral("Night")));
    EXPECT_EQ(storedSkin(), SkinPathFor(QStringLiteral("Night")));
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(2, File::WideBackground));
    EXPECT_EQ(m_state.SkinPicture.size(), pictureSize(2, File::Skin));
    EXPECT_EQ(m_state.SkinPictureB.size(), pictureSize(2, File::SkinB));
    EXPECT_EQ(m_state.SkinBackColor, 0x030303u);
}

TEST_F(LoadSkinTest, ChoosingAnIncompleteSkinReportsWhatIsMissing) {
    makeSkin(QStringLiteral("Default - Orange"), 1);
    makeSkin(QStringLiteral("Bare"), 2,
             {QStringLiteral("skin.jpg"), QStringLiteral("btn.jpg"), QStringLiteral("colors.txt")});
    makeSkin(QStringLiteral("Default - Blue"), 3);

    // Bare lacks skin.jpg, btn.jpg and colors.txt; only skin.jpg and the colours are reported, and
    // the missing button starts no replacement.
    ChooseSkin(m_state, QStringLiteral("Bare"), kNarrowScreen);
    // No information box and no deleted skins: only start-up replaces old skins.
    EXPECT_EQ(messageTexts(),
              (std::vector<QString>{
                  ErrorBoxText(skinerror::FileNotFound, QStringLiteral("File not found")),
                  QStringLiteral("The colours of the skin \"Bare\" could not all be read from "
                                 "its file colors.txt. The default colours are used for those "
                                 "that could not be read.")}));
    EXPECT_TRUE(QFileInfo(SkinPathFor(QStringLiteral("Default - Blue"))).isDir());
    EXPECT_EQ(m_state.SkinBackPicture.size(), pictureSize(2, File::Background));
    EXPECT_TRUE(m_state.SkinPicture.isNull());
    // skinb.jpg was present and still loads.
    EXPECT_EQ(m_state.SkinPictureB.size(), pictureSize(2, File::SkinB));
    EXPECT_EQ(m_state.SkinTextColor, kDefaultTextColor);

    services().messages.clear();
    // A skin whose folder is gone gives a path error.
    ChooseSkin(m_state, QStringLiteral("Vanished"), kNarrowScreen);
    EXPECT_EQ(messageTexts(), (std::vector<QString>{ErrorBoxText(
                                  skinerror::PathNotFound, QStringLiteral("Path not found"))}));
    // The chosen path is kept even though it does not exist; there is no fallback here.
    EXPECT_EQ(m_state.SkinPath, SkinPathFor(QStringLiteral("Vanished")));
}

}  // namespace
