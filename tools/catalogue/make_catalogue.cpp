// Writes the initial catalogue that comes with the installation.
#include "cataloguebuilder.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // A missing or extra argument prints the usage and exits with 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_catalogue OUTPUT.mdb\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    // An old output is removed first, because CreateCatalogueFile refuses a path that already
    // exists.
    QFile::remove(path);
    const Status status = CreateCatalogueFile(path);
    if (!status) {
        std::fprintf(stderr, "make_catalogue: %s\n", qPrintable(status.error().description));
        return 1;
    }
    return 0;
}
