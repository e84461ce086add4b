#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

struct zip;

namespace interchange {

// A ZIP archive open for reading entries into memory by name: nothing is unpacked to disk,
// and no entry is read past the bound its caller sets.
class ZipReader {
public:
    // The archive, or the file's problem as the user reads it (see FileProblem).
    static Result<ZipReader> open(const QString& path);

    // The entry's bytes; nothing when the archive holds no such entry; an error when it is
    // larger than `mostBytes` or cannot be read, its description the problem alone ("images/
    // 1.jpeg is larger than 16 MB."), for the caller to place.
    Result<std::optional<QByteArray>> read(const QString& name, qint64 mostBytes) const;
    // Whether the archive holds the entry, told without reading it; an error, as read gives
    // it, when the entry is larger than `mostBytes`.
    Result<bool> holds(const QString& name, qint64 mostBytes) const;

private:
    // An entry found by name: its index, and its size when the archive declares it.
    struct Entry {
        quint64 index;
        std::optional<quint64> size;
    };
    Result<std::optional<Entry>> find(const QString& name, qint64 mostBytes) const;

    struct Closer {
        void operator()(zip* archive) const;
    };
    explicit ZipReader(zip* archive) : m_archive(archive) {}

    std::unique_ptr<zip, Closer> m_archive;
};

// Whether the bytes open a ZIP archive.
bool LooksLikeZip(const QByteArray& head);

}  // namespace interchange
