#pragma once

#include "skins/skinstate.h"
#include "testenvironment.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>

// Skin folders built inside the test's program folder. Each picture is a small solid
// JPEG whose size says which skin and which file it is, since sizes survive JPEG exactly.
class SkinFixture : public TestEnvironment {
protected:
    enum class File { Background, WideBackground, Skin, SkinB, Button, ButtonHover };

    // A complete skin with its own colours; leave out files by naming them.
    void makeSkin(const QString& name, int id, const QStringList& leaveOut = {},
                  const QString& colors = QStringLiteral(
                      "Text=RGB(255,255,255)\r\nHeading=RGB(255,128,0)\r\nBckgrnd=RGB(0,0,0)\r\n"));
    void writeFile(const QString& path, const QByteArray& bytes);
    void writePicture(const QString& path, QSize size, const QColor& color);

    static QSize pictureSize(int skinId, File file);
    static QString fileName(File file);
    void setSkinSetting(const QString& name);
};
