// Draws the artwork that comes with the installation: the five default skins, the rating
// stars and the logos. Usage: make_artwork OUTDIR
#include "artworkwriter.h"

#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    // Drawing needs fonts but no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: make_artwork OUTDIR\n");
        return 2;
    }
    const Status status = WriteArtwork(arguments.at(1));
    if (!status) {
        std::fprintf(stderr, "make_artwork: %s\n", qPrintable(status.error().description));
        return 1;
    }
    return 0;
}
