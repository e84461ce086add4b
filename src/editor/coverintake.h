#pragma once

#include "shell/result.h"

#include <QByteArray>
#include <QSize>
#include <QString>

class QMimeData;

// How a cover enters the entry form. Every cover ends up as a JPEG file whose full path
// the form records as the pending cover (PicDir); saving reads that file's bytes.
namespace cover {

inline constexpr int kCoverWidth = 360, kCoverHeight = 510;
inline constexpr int kSmallWidth = 100, kSmallHeight = 142;
inline constexpr int kJpegQuality = 75;

// Error numbers of the intake.
inline constexpr int kNotAnImageError = 461;      // the clipboard holds no picture
inline constexpr int kPictureNotFoundError = 53;  // the chosen file does not exist
inline constexpr int kFileAccessError = 75;       // a work file could not be written or read
inline constexpr int kInvalidPictureError = 481;  // the chosen picture cannot be read

// The work files, in the user's cache folder.
QString TempCoverBmpPath();  // "TempCover.bmp"
QString TempCoverJpgPath();  // "TempCover.jpg"

// The cover JPEG of a picture held in memory (any format the program reads, told by its
// content): stretched to `size` whatever its proportions, quality 75. Empty when the bytes
// hold no readable picture. Safe on any thread.
QByteArray CoverJpeg(const QByteArray& picture, QSize size);

// Turns the picture at `path` (a name ending in ".bmp", holding a bitmap or, under that
// name, a JPEG) into a JPEG of the cover size (small: 100 x 142, else 360 x 510),
// stretched whatever its proportions, quality 75, at `path` with every ".bmp" replaced by
// ".jpg". The file at `path` no longer exists afterwards. A picture that cannot be read
// is moved to the new name unconverted. Nothing is reported.
void MakeCoverJpeg(const QString& path, bool small);

// The cover chooser's filter: every picture format the program reads, as
// "Pictures (*.bmp;*.jpg;...)|*.bmp;*.jpg;...".
QString CoverPictureFilter();

// The file the form should record for a picture the user chose. A JPEG, or a name of no
// picture format the program reads, is used as it is. A bitmap or a picture of another
// format is converted into the work file "TempCover.jpg"; the user's file is left untouched.
// Errors: the file cannot be copied, or holds no readable picture (an earlier TempCover.jpg
// is then kept).
Result<QString> CoverFileForChosenPicture(const QString& chosenPath);

// The clipboard paste: an image on the clipboard becomes "TempCover.jpg" (360 x 510),
// whose path is returned. Errors: the clipboard holds no picture
// (the text "Data on the Clipboard is not a supported image format."), or the picture
// could not be saved. A failed paste leaves an earlier TempCover.jpg as it was.
Result<QString> PasteCover(const QMimeData* clipboard);
inline constexpr char16_t kNotAnImageMessage[] =
    u"Data on the Clipboard is not a supported image format.";

}  // namespace cover
