#pragma once

#include "shell/result.h"

#include <QString>

#include <cstdint>
#include <functional>

inline constexpr qint64 kDefaultGeneratedDiscs = 100000;

// Told after each batch of discs is written: the discs written so far, and all of them.
using GenerateProgress = std::function<void(qint64 written, qint64 total)>;

// Whether the generated discs get covers. Without them a catalogue of a million discs is
// made in minutes and takes a fraction of the room.
enum class GeneratedCovers { Drawn, None };

// Makes a new catalogue file at path holding discCount discs with varied, realistic
// values and (unless told otherwise) a cover each, their loans in the history, and the
// owners they name. The same seed gives the same discs, with covers or without. Covers are
// drawn on every core; a QGuiApplication must exist (for the fonts). On failure no file is
// left behind. Fails when the file exists already.
Status GenerateCatalogue(const QString& path, qint64 discCount, std::uint64_t seed,
                         GeneratedCovers covers = GeneratedCovers::Drawn,
                         const GenerateProgress& progress = {});
