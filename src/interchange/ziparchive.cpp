/*
 * Wraps a libzip archive opened read-only with consistency checks, owned through a unique_ptr
 * whose Closer discards it. find locates an entry by its UTF-8 name and refuses it when its
 * declared size passes the caller's bound. holds stops there, without reading. read goes on to
 * stream the entry in 64 KiB chunks and counts the bytes it actually reads against the same bound.
 */
#include "interchange/ziparchive.h"

#include "interchange/interchangefile.h"

#include <QFile>

#include <zip.h>

namespace interchange {

namespace {

// The bound is shown in whole megabytes, rounded down: 16,777,216 bytes gives "16 MB" and
// 1,500,000 gives "1 MB".
Error tooLarge(const QString& name, qint64 mostBytes) {
    return Error{0, name + QStringLiteral(" is larger than ") +
                        QString::number(mostBytes / (1024 * 1024)) + QStringLiteral(" MB.")};
}

}  // namespace

void ZipReader::Closer::operator()(zip* archive) const {
    // zip_discard frees the archive without writing anything back to it.
    zip_discard(archive);
}

Result<ZipReader> ZipReader::open(const QString& path) {
    int code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        // The open call only yields a number, which is turned into text through a zip_error_t that
        // is released afterwards.
        zip_error_init_with_code(&error, code);
        const QString why = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return FileProblem(path, QStringLiteral("the ZIP archive is damaged: ") + why + u'.');
    }
    return ZipReader(archive);
}

Result<std::optional<ZipReader::Entry>> ZipReader::find(const QString& name,
                                                        qint64 mostBytes) const {
    const QByteArray entryName = name.toUtf8();
    const zip_int64_t index = zip_name_locate(m_archive.get(), entryName.constData(), 0);
    // A name that is not found is not an error; it gives an empty optional.
    if (index < 0) return std::optional<Entry>();
    Entry entry{static_cast<quint64>(index), std::nullopt};
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is kept only when stat succeeds and marks the size as valid. Otherwise the entry is
    // bounded only while it is read.
    if (zip_stat_index(m_archive.get(), entry.index, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE))
        entry.size = stat.size;
    // A declared size exactly equal to mostBytes passes.
    if (entry.size && *entry.size > static_cast<quint64>(mostBytes))
        return tooLarge(name, mostBytes);
    return std::optional<Entry>(entry);
}

Result<bool> ZipReader::holds(const QString& name, qint64 mostBytes) const {
    const Result<std::optional<Entry>> found = find(name, mostBytes);
    if (!found) return found.error();
    return found->has_value();
}

Result<std::optional<QByteArray>> ZipReader::read(const QString& name, qint64 mostBytes) const {
    const Result<std::optional<Entry>> found = find(name, mostBytes);
    if (!found) return found.error();
    if (!found->has_value()) return std::optional<QByteArray>();
    const Entry located = **found;
    zip_file_t* entry = zip_fopen_index(m_archive.get(), located.index, 0);
    const auto damaged = [&](const char* why) {
        return Error{0, name + QStringLiteral(" in the ZIP archive is damaged: ") +
                            QString::fromUtf8(why) + u'.'};
    };
    // When the entry cannot be opened, the archive's last error message explains why.
    if (!entry) return damaged(zip_strerror(m_archive.get()));
    // The size the archive declares may lie: what is read counts.
    QByteArray bytes;
    // The reservation never exceeds mostBytes, and an unknown size reserves nothing.
    bytes.reserve(static_cast<qsizetype>(
        std::min<quint64>(located.size.value_or(0), static_cast<quint64>(mostBytes))));
    char buffer[64 * 1024];
    zip_int64_t got = 0;
    while ((got = zip_fread(entry, buffer, sizeof buffer)) > 0) {
        // For example, with a bound of 100,000, the first 65,536-byte chunk passes and the second
        // brings the total to 131,072, so reading stops with an error.
        if (bytes.size() + got > mostBytes) {
            zip_fclose(entry);
            return tooLarge(name, mostBytes);
        }
        bytes.append(buffer, static_cast<qsizetype>(got));
    }
    if (got < 0) {
        // The message is copied before zip_fclose frees the entry that holds it.
        const QString why = QString::fromUtf8(zip_file_strerror(entry));
        zip_fclose(entry);
        return damaged(why.toUtf8().constData());
    }
    zip_fclose(entry);
    return std::optional<QByteArray>(std::move(bytes));
}

// Only the first four bytes are compared with two fixed signatures; a shorter head gives false.
bool LooksLikeZip(const QByteArray& head) {
    return head.startsWith("PK\x03\x04") || head.startsWith("PK\x05\x06");
}

}  // namespace interchange
