#include "skins/skinstate.h"

#include "shell/programfolder.h"
#include "shell/services.h"
#include "shell/settingnames.h"
#include "shell/settings.h"
#include "skins/colorfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace {

const QString kSkinPicture = QStringLiteral("skin.jpg");
const QString kSkinPictureB = QStringLiteral("skinb.jpg");
const QString kNarrowBackground = QStringLiteral("bkgrnd.jpg");
const QString kButtonPicture = QStringLiteral("btn.jpg");

// The family of the default skin; all but the default go when an old skin is replaced.
constexpr QLatin1StringView kOtherDefaultSkins[] = {
    QLatin1StringView("Default - Blue"), QLatin1StringView("Default - Green"),
    QLatin1StringView("Default - Red"), QLatin1StringView("Default - Invert")};

Error pathNotFound() {
    return Error{skinerror::PathNotFound, QStringLiteral("Path not found")};
}

QString withTrailingSeparator(QString path) {
    if (!path.endsWith(QLatin1Char('/'))) path += QLatin1Char('/');
    return path;
}

void report(const Error& error) {
    ShowError(error.number, error.description);
}

Result<QString> readColorFile(const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).dir().exists()) return pathNotFound();
    if (!file.exists()) return Error{skinerror::FileNotFound, QStringLiteral("File not found")};
    if (!file.open(QIODevice::ReadOnly)) return Error{75, QStringLiteral("Path/File access error")};
    return ReadColorFileText(file);
}

void setColors(SkinState& state, const ColorFileColors& colors) {
    state.SkinTextColor = colors.text;
    state.SkinHeadingColor = colors.heading;
    state.SkinBackColor = colors.back;
}

// The colours from the skin's file (none when it could not be read). Whatever it does not
// give takes the default skin's colours, said in one message that names the skin.
void takeColors(SkinState& state, const std::optional<QString>& text) {
    const ColorFileColors colors = text ? ColorsOrDefaults(*text) : ColorFileColors{};
    setColors(state, colors);
    if (colors.complete) return;
    ShowInfo(QStringLiteral("The colours of the skin \"%1\" could not all be read from its "
                            "file %2. The default colours are used for those that could not "
                            "be read.")
                 .arg(QDir(state.SkinPath).dirName(), QString::fromUtf16(kColorFileName)));
}

std::optional<QString> textOf(const Result<QString>& read) {
    return read ? std::optional<QString>(*read) : std::nullopt;
}

// Start-up loading: a failure that is a missing skin folder moves to the default skin
// once; every other failure is reported and loading goes on.
class StartupLoader {
public:
    explicit StartupLoader(SkinState& state) : m_state(state) {}

    void loadPicture(const QString& name, QImage& target) {
        Result<QImage> picture = LoadSkinPicture(m_state.SkinPath + name);
        if (picture)
            target = std::move(picture).value();
        else
            fail(picture.error());
    }

    bool skinFolderExists() {
        if (QFileInfo(m_state.SkinPath).isDir()) return true;
        fail(pathNotFound());
        return QFileInfo(m_state.SkinPath).isDir();
    }

    void fail(const Error& error) {
        if (error.number != skinerror::PathNotFound) {
            report(error);
        } else if (!m_fellBack) {
            fallBackToDefault();
        } else if (!m_missingDefaultReported) {
            // The default skin is gone as well: say so once, not at every step.
            m_missingDefaultReported = true;
            report(error);
        }
    }

private:
    void fallBackToDefault() {
        m_fellBack = true;
        setting::Skin.write(DefaultSkinPath());
        m_state.SkinPath = DefaultSkinPath();
        loadPicture(kNarrowBackground, m_state.SkinBackPicture);
    }

    SkinState& m_state;
    bool m_fellBack = false;
    bool m_missingDefaultReported = false;
};

void replaceOldSkin(SkinState& state) {
    // Stored before the message: a program ended while the box is up (or killed as it
    // waits) starts on the default skin next time instead of saying the same again.
    setting::Skin.write(DefaultSkinPath());
    state.SkinPath = DefaultSkinPath();
    ShowInfo(QStringLiteral("The default skin has been reapplied.") + QStringLiteral("\r\n") +
             QStringLiteral("Please download skins again to work with the latest update."));
    for (QLatin1StringView name : kOtherDefaultSkins) {
        QDir folder(SkinsFolder() + QLatin1Char('/') + name);
        if (folder.exists()) folder.removeRecursively();
    }
}

}  // namespace

SkinState& CurrentSkin() {
    static SkinState state;
    return state;
}

QString SkinsFolder() {
    return ProgramFile(QStringLiteral("Skins"));
}

QString DefaultSkinPath() {
    return SkinPathFor(settingvalue::DefaultSkinFolder);
}

QString SkinPathFor(const QString& name) {
    return SkinsFolder() + QLatin1Char('/') + name + QLatin1Char('/');
}

QString BackgroundPictureName(QSize screen) {
    // width / height > 1.5, kept in whole numbers so that exactly 3:2 is not wide.
    const bool wide = 2LL * screen.width() > 3LL * screen.height();
    return wide ? QStringLiteral("bkgrndw.jpg") : kNarrowBackground;
}

Result<QImage> LoadSkinPicture(const QString& path) {
    const QFileInfo file(path);
    if (!file.dir().exists()) return pathNotFound();
    if (!file.isFile()) return Error{skinerror::FileNotFound, QStringLiteral("File not found")};
    QImage picture;
    if (!picture.load(path))
        return Error{skinerror::InvalidPicture, QStringLiteral("Invalid picture")};
    return picture;
}

void LoadSkin(SkinState& state, QSize screen, const std::function<void(int)>& progress) {
    auto advance = [&progress](int position) {
        if (progress) progress(position);
    };
    state = SkinState{};

    QString skin = setting::Skin.read();
    if (skin.isEmpty()) {
        CreateSettingsKey();
        skin = DefaultSkinPath();
        setting::Skin.write(skin);
    }
    state.SkinPath = withTrailingSeparator(skin);

    StartupLoader loader(state);
    loader.loadPicture(BackgroundPictureName(screen), state.SkinBackPicture);
    advance(skinprogress::BackgroundLoaded);
    loader.loadPicture(kSkinPicture, state.SkinPicture);
    advance(skinprogress::SkinPictureLoaded);
    loader.loadPicture(kSkinPictureB, state.SkinPictureB);
    advance(skinprogress::SkinPictureBLoaded);

    // Only a skin that is there can be one made for an older release.
    if (loader.skinFolderExists() && !QFileInfo::exists(state.SkinPath + kButtonPicture))
        replaceOldSkin(state);

    const Result<QString> colorText =
        readColorFile(state.SkinPath + QString::fromUtf16(kColorFileName));
    advance(skinprogress::ColorFileOpened);
    if (!colorText && colorText.error().number == skinerror::PathNotFound) {
        // The skin's folder is gone: the fallback deals with that (and with a default skin
        // that is gone too, in its one message). The colours are the default skin's.
        loader.fail(colorText.error());
        setColors(state, ColorFileColors{});
    } else {
        takeColors(state, textOf(colorText));
    }
    advance(skinprogress::ColorsRead);
}

void ChooseSkin(SkinState& state, const QString& name, QSize screen) {
    state = SkinState{};
    state.SkinPath = SkinPathFor(name);
    setting::Skin.write(state.SkinPath);

    // Every file would fail for the same reason; one message says it.
    if (!QFileInfo(state.SkinPath).isDir()) {
        report(pathNotFound());
        return;
    }
    auto load = [&state](const QString& file, QImage& target) {
        Result<QImage> picture = LoadSkinPicture(state.SkinPath + file);
        if (picture)
            target = std::move(picture).value();
        else
            report(picture.error());
    };
    load(BackgroundPictureName(screen), state.SkinBackPicture);
    load(kSkinPicture, state.SkinPicture);
    load(kSkinPictureB, state.SkinPictureB);

    takeColors(state, textOf(readColorFile(state.SkinPath + QString::fromUtf16(kColorFileName))));
}

QStringList ListSkinNames(const QString& skinsFolder) {
    const QStringList entries =
        QDir(skinsFolder)
            .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDir::Name | QDir::IgnoreCase);
    QStringList names;
    for (const QString& entry : entries)
        if (!entry.contains(QLatin1Char('.'))) names.append(entry);
    return names;
}

bool IsCurrentSkin(const QString& name, const QString& skinPath) {
    return skinPath.contains(name, Qt::CaseSensitive);
}
