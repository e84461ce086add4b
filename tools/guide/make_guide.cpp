// Lays out the user guide, a Markdown file with pictures of the program's windows, as a PDF
// of Letter pages: each chapter (a level-one heading) starts a page, each picture is as wide
// as the page allows at most and no taller than a third of it, and the pages are numbered.
//
//   make_guide GUIDE.md PICTURE_FOLDER OUT.pdf
//
// A picture the guide names as ![caption](name.png) is read from PICTURE_FOLDER. A missing
// picture ends the program with status 1 and writes nothing, so the build stops there.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QScreen>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextStream>

#include <cstdio>

namespace {

// The guide is a file of our own; a bound keeps a wrong path from reading something huge.
constexpr qint64 kMaxGuideBytes = 1024 * 1024;

QTextStream& err() {
    static QTextStream stream(stderr);
    return stream;
}

// The room text and pictures take on a page, in the document's units (the screen's pixels):
// the printer's page less the margins the document lays itself out with when printed.
QSizeF textArea(const QPdfWriter& writer) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpiX = screen->logicalDotsPerInchX(), dpiY = screen->logicalDotsPerInchY();
    const QSizeF page(writer.width() * dpiX / writer.logicalDpiX(),
                      writer.height() * dpiY / writer.logicalDpiY());
    // The 2 cm QTextDocument::print puts round the text.
    const QSizeF margins(int((2 / 2.54) * dpiX), int((2 / 2.54) * dpiY));
    return page - 2 * margins;
}

// Loads every picture the document names and fits it to the room a picture has, keeping its
// shape. Returns false when one is missing.
bool placePictures(QTextDocument& document, const QDir& pictures, QSizeF room) {
    bool allFound = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString name = format.name();
            const QImage picture(pictures.filePath(name));
            if (picture.isNull()) {
                err() << "make_guide: no picture " << pictures.filePath(name) << Qt::endl;
                allFound = false;
                continue;
            }
            document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
            const QSizeF size =
                QSizeF(picture.size()).scaled(room.boundedTo(picture.size()), Qt::KeepAspectRatio);
            format.setWidth(size.width());
            format.setHeight(size.height());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
    return allFound;
}

// Each chapter after the first begins a page.
void breakBeforeChapters(QTextDocument& document) {
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() != 1) continue;
        if (first) {
            first = false;
            continue;
        }
        QTextBlockFormat format = block.blockFormat();
        format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        QTextCursor(block).setBlockFormat(format);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        err() << "usage: make_guide GUIDE.md PICTURE_FOLDER OUT.pdf" << Qt::endl;
        return 2;
    }
    QFile source(args[1]);
    if (!source.open(QIODevice::ReadOnly) || source.size() > kMaxGuideBytes) {
        err() << "make_guide: cannot read " << args[1] << Qt::endl;
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    const QString outPath = args[3];
    const QString partPath = outPath + QStringLiteral(".part");
    QFile::remove(partPath);
    bool picturesFound = false;
    {
        QPdfWriter writer(partPath);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                         QMarginsF(0.25, 0.25, 0.25, 0.25), QPageLayout::Inch));
        writer.setTitle(QStringLiteral("Shelvio Help"));
        writer.setCreator(QStringLiteral("Shelvio"));

        QTextDocument document;
        QFont font = document.defaultFont();
        font.setPointSizeF(10.5);
        document.setDefaultFont(font);
        document.setMarkdown(markdown);
        const QSizeF text = textArea(writer);
        const QSizeF pictureRoom(text.width(), text.height() / 3);
        picturesFound = placePictures(document, QFileInfo(args[2]).absoluteFilePath(), pictureRoom);
        if (picturesFound) {
            breakBeforeChapters(document);
            document.print(&writer);
        }
    }
    QFile::remove(outPath);
    if (!picturesFound) {
        QFile::remove(partPath);
        return 1;
    }
    if (!QFile::rename(partPath, outPath)) {
        err() << "make_guide: cannot write " << outPath << Qt::endl;
        return 1;
    }
    return 0;
}
