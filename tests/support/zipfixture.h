#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// ZIP archives built in the test with libzip, so no archive is kept as a binary file.
struct ZipEntry {
    QString name;          // as stored: "Night/btn.jpg", "Night/", "../x"
    QByteArray data = {};  // a link's target for a symbolic link
    bool symbolicLink = false;
};

// The archive's bytes; fails the test when libzip refuses to build it.
QByteArray MakeZip(const std::vector<ZipEntry>& entries);
