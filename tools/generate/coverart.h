#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

inline constexpr int kCoverWidth = 360;
inline constexpr int kCoverHeight = 510;
// The sizes a scanned cover of that format usually has.
inline constexpr qsizetype kCoverMinBytes = 20 * 1024;
inline constexpr qsizetype kCoverMaxBytes = 40 * 1024;

// A complete JPEG file of kCoverWidth × kCoverHeight pixels between kCoverMinBytes and
// kCoverMaxBytes: a background, shapes and grain drawn from the seed, with the title
// and year on top. The same arguments give the same bytes. Safe to call from several
// threads at once; needs a QGuiApplication for its fonts.
QByteArray RenderCover(const QString& title, int year, std::uint64_t seed);
