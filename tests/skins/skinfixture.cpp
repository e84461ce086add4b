/*
 * Builds skin folders on disk for the skin tests: each of the six pictures is a solid JPEG whose
 * size encodes the skin and the file, and colors.txt is written from the caller's text, with any
 * file named in leaveOut skipped. setSkinSetting stores a skin's full path as the chosen skin, the
 * form the loader reads back.
 */
#include "skinfixture.h"

#include "shell/settingnames.h"
#include "shell/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString SkinFixture::fileName(File file) {
    switch (file) {
        case File::Background:
            return QStringLiteral("bkgrnd.jpg");
        case File::WideBackground:
            return QStringLiteral("bkgrndw.jpg");
        case File::Skin:
            return QStringLiteral("skin.jpg");
        case File::SkinB:
            return QStringLiteral("skinb.jpg");
        case File::Button:
            return QStringLiteral("btn.jpg");
        case File::ButtonHover:
            return QStringLiteral("btno.jpg");
    }
    // Reached only for a value outside the enum; the empty name makes no file.
    return {};
}

QSize SkinFixture::pictureSize(int skinId, File file) {
    // Width gives the file, height the skin: Button, the fifth value (4), in skin 2 is 12 by 10,
    // so every file of every skin id has its own size.
    return QSize(8 + static_cast<int>(file), 8 + skinId);
}

void SkinFixture::writeFile(const QString& path, const QByteArray& bytes) {
    // Parent folders are made first so nested paths need no setup.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

void SkinFixture::writePicture(const QString& path, QSize size, const QColor& color) {
    QDir().mkpath(QFileInfo(path).path());
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    ASSERT_TRUE(picture.save(path, "JPG")) << path.toStdString();
}

void SkinFixture::makeSkin(const QString& name, int id, const QStringList& leaveOut,
                           const QString& colors) {
    // SkinPathFor ends in a separator, so file names are appended directly.
    const QString folder = SkinPathFor(name);
    QDir().mkpath(folder);
    for (File file : {File::Background, File::WideBackground, File::Skin, File::SkinB, File::Button,
                      File::ButtonHover}) {
        if (leaveOut.contains(fileName(file))) continue;
        // The red part varies with the id, wrapping at 256; only the sizes are compared by the
        // tests.
        writePicture(folder + fileName(file), pictureSize(id, file),
                     QColor(40 * id % 256, 90, 160));
    }
    if (!leaveOut.contains(QStringLiteral("colors.txt")))
        writeFile(folder + QStringLiteral("colors.txt"), colors.toUtf8());
}

void SkinFixture::setSkinSetting(const QString& name) {
    // The settings key is created before the write, as on a first start.
    CreateSettingsKey();
    WriteSetting(setting::Skin, SkinPathFor(name));
}
