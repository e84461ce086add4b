/*
 * Joins the version numbers into text; 2, 10, 0 give "2.100". The no-argument form uses the
 * build's version macros.
 */
#include "update/version.h"

QString VersionText(int major, int minor, int revision) {
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) +
           QString::number(revision);
}

QString VersionText() {
    return VersionText(SHELVIO_VERSION_MAJOR, SHELVIO_VERSION_MINOR, SHELVIO_VERSION_PATCH);
}
