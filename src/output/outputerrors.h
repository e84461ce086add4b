#pragma once

#include "shell/result.h"

#include <QFileDevice>
#include <QString>

// The failures of the exports, numbered as the error box shows them.
namespace output {

inline constexpr int kFileNotFoundError = 53;     // a file the export copies is missing
inline constexpr int kFileAccessError = 75;       // a file could not be written or copied
inline constexpr int kPathNotFoundError = 76;     // a folder could not be created
inline constexpr int kInvalidPictureError = 481;  // a cover holds no readable picture

inline Error FileWriteError(const QFileDevice& file) {
    return {kFileAccessError, QStringLiteral("The file %1 could not be written: %2")
                                  .arg(file.fileName(), file.errorString())};
}

}  // namespace output
