/*
 * Renders every skin's pictures and writes them to disk, followed by the shared star, logo and
 * splash pictures. WriteArtwork walks the default palettes. For each one, WriteSkin creates the
 * skin folder, then paints and saves one picture after another, and it stops at the first failing
 * Status, which is passed back to the caller unchanged. Buttons come in pairs: the plain picture
 * is saved as base.jpg and the lit one as base + "o.jpg", both painted by the same lambda with its
 * lit flag false, then true. Existing files are opened with truncation and overwritten.
 */
#include "artworkwriter.h"

#include "artwork.h"
#include "paintkit.h"
#include "skinpalette.h"

#include <QDir>
#include <QFile>

#include <functional>

namespace {

// Backgrounds are large and calm; buttons are small, where artefacts show.
constexpr int kBackdropQuality = 90;
constexpr int kPictureQuality = 92;

// One row per symbol button: the file base name, the symbol PaintSymbolButton draws, and the
// picture size in pixels.
struct SymbolPicture {
    const char* name;
    ButtonSymbol symbol;
    QSize size;
};

// Sizes are about twice what a full-screen window shows, in the shapes of the layout.
const SymbolPicture kSymbolPictures[] = {
    {"btnFnd", ButtonSymbol::Find, QSize(64, 64)},
    {"btnIns", ButtonSymbol::Insert, QSize(64, 64)},
    {"btnPaste", ButtonSymbol::Paste, QSize(64, 64)},
    {"btnPrev", ButtonSymbol::Previous, QSize(124, 92)},
    {"btnNext", ButtonSymbol::Next, QSize(124, 92)},
    {"btnInf", ButtonSymbol::Info, QSize(96, 96)},
    {"btnTrail", ButtonSymbol::Trailer, QSize(96, 96)},
};

// Succeeds only when the file opens and every byte is written. A short write also counts as a
// failure, and the message carries the path and QFile's error text.
Status WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return Error{75, QStringLiteral("Cannot write %1: %2").arg(path, file.errorString())};
    return Status::ok();
}

// mkpath creates any missing parent folders and succeeds when the folder already exists, so a
// second run does not fail here.
Status MakeFolder(const QString& path) {
    if (!QDir().mkpath(path)) return Error{76, QStringLiteral("Cannot create %1").arg(path)};
    return Status::ok();
}

Status WriteSkin(const SkinPalette& palette, const QString& folder) {
    if (Status made = MakeFolder(folder); !made) return made;
    // file turns a bare name into a path inside the skin folder. both saves the unlit picture
    // first and returns early if that fails, so the lit picture is written only after its unlit
    // partner.
    const auto file = [&](const QString& name) { return QDir(folder).filePath(name); };
    const auto both = [&](const QString& base, const std::function<QImage(bool)>& paint) {
        if (Status s = SaveJpeg(paint(false), file(base + QStringLiteral(".jpg")), kPictureQuality);
            !s)
            return s;
        return SaveJpeg(paint(true), file(base + QStringLiteral("o.jpg")), kPictureQuality);
    };

    // Each later step runs only while status is still good, so the first failure skips every
    // picture after it and becomes the return value. For example, if skin.jpg cannot be saved, no
    // button pictures and no colors.txt are written.
    Status status = SaveJpeg(PaintBackdrop(palette, QSize(1600, 1200), false),
                             file(QStringLiteral("bkgrnd.jpg")), kBackdropQuality);
    if (status)
        status = SaveJpeg(PaintBackdrop(palette, QSize(1920, 1080), true),
                          file(QStringLiteral("bkgrndw.jpg")), kBackdropQuality);
    if (status)
        status = SaveJpeg(PaintTitleBand(palette, QSize(800, 40)), file(QStringLiteral("skin.jpg")),
                          kPictureQuality);
    if (status)
        status = SaveJpeg(PaintEdgeTile(palette, QSize(64, 64)), file(QStringLiteral("skinb.jpg")),
                          kPictureQuality);
    if (status)
        status = both(QStringLiteral("btn"),
                      [&](bool lit) { return PaintCommandButton(palette, QSize(240, 64), lit); });
    // The check at the top of the loop ends the symbol buttons as soon as any earlier save has
    // failed, matching the if (status) guards around it.
    for (const SymbolPicture& picture : kSymbolPictures) {
        if (!status) break;
        status = both(QLatin1StringView(picture.name), [&](bool lit) {
            return PaintSymbolButton(palette, picture.symbol, picture.size, lit);
        });
    }
    if (status)
        status = both(QStringLiteral("btnMenu"),
                      [&](bool lit) { return PaintMenuButton(palette, QSize(436, 88), lit); });
    if (status)
        status = SaveJpeg(PaintAward(palette, QSize(206, 490)), file(QStringLiteral("oscar.jpg")),
                          kPictureQuality);
    // colors.txt is written last, after every picture of the skin has been saved.
    if (status) status = WriteFile(file(QStringLiteral("colors.txt")), ColorsFileText(palette));
    return status;
}

}  // namespace

// Each skin goes into Skins/<palette name> under folder, in the order DefaultSkins returns them.
// The first skin that fails ends the whole run, so later skins and the shared pictures stay
// unwritten.
Status WriteArtwork(const QString& folder) {
    const QDir root(folder);
    for (const SkinPalette& palette : DefaultSkins()) {
        if (Status s = WriteSkin(palette, root.filePath(QStringLiteral("Skins/") + palette.name));
            !s)
            return s;
    }
    // Both stars and splash.png are saved as PNG, a format that can hold the transparent
    // backgrounds their painters start from. The logo is painted opaque and saved as JPEG.
    const QString stars = root.filePath(QStringLiteral("stars"));
    if (Status s = MakeFolder(stars); !s) return s;
    if (Status s = SavePng(PaintStar(false, QSize(64, 64)),
                           QDir(stars).filePath(QStringLiteral("star0.png")));
        !s)
        return s;
    if (Status s = SavePng(PaintStar(true, QSize(64, 64)),
                           QDir(stars).filePath(QStringLiteral("star1.png")));
        !s)
        return s;
    if (Status s = SaveJpeg(PaintLogo(QSize(256, 256)),
                            root.filePath(QStringLiteral("Shelvio.jpg")), kPictureQuality);
        !s)
        return s;
    return SavePng(PaintSplashLogo(QSize(144, 144)), root.filePath(QStringLiteral("splash.png")));
}
