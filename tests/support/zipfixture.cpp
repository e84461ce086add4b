/*
 * Builds a ZIP archive with libzip inside a temporary folder and returns the file's bytes; the
 * folder and the file are removed when MakeZip returns. Names ending in "/" become directory
 * entries, every other entry gets a heap copy of its data, and a symbolic link is marked by Unix
 * mode bits in its external attributes. A problem is reported as a non-fatal test failure, after
 * which an empty array comes back.
 */
#include "zipfixture.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <zip.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

QByteArray MakeZip(const std::vector<ZipEntry>& entries) {
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("fixture.zip")));
    int code = 0;
    zip_t* archive = zip_open(path.constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) {
        ADD_FAILURE() << "zip_open " << code;
        return {};
    }
    for (const ZipEntry& entry : entries) {
        const QByteArray name = entry.name.toUtf8();
        zip_int64_t index = -1;
        if (name.endsWith('/')) {
            index = zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
        } else {
            // libzip reads the data when the archive is closed: keep a copy until then.
            auto* copy = static_cast<char*>(malloc(static_cast<size_t>(entry.data.size()) + 1));
            memcpy(copy, entry.data.constData(), static_cast<size_t>(entry.data.size()));
            zip_source_t* source =
                zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(entry.data.size()), 1);
            index = zip_file_add(archive, name.constData(), source,
                                 ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
            // A source that zip_file_add did not take must be freed here, and freeing it also
            // frees the copy.
            if (index < 0) zip_source_free(source);
        }
        EXPECT_GE(index, 0) << name.constData() << ": " << zip_strerror(archive);
        if (index >= 0 && entry.symbolicLink)
            zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0,
                                             ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    }
    if (zip_close(archive) != 0) {
        ADD_FAILURE() << "zip_close: " << zip_strerror(archive);
        zip_discard(archive);
        return {};
    }
    QFile file(dir.filePath(QStringLiteral("fixture.zip")));
    if (entries.empty()) return {};  // libzip writes no file for an empty archive
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}
