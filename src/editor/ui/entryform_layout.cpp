// Where the entry form's controls sit: fixed places inside the skinned frame, lines of
// short boxes lined up by their labels' widths.
#include "editor/ui/entryform.h"

#include <QLabel>
#include <QListWidget>
#include <QStyle>

#include <algorithm>
#include <utility>

namespace {

// Places inside the skinned frame, in pixels.
constexpr int kRow = 26;  // from one line of boxes to the next
constexpr int kBoxHeight = 22;
constexpr int kTop = 8;
// line() treats any item whose width equals this value as a picture button and makes it this tall;
// every other item is kBoxHeight tall.
constexpr int kPictureButton = 22;
constexpr int kCoverLeft = 452;
constexpr QSize kCoverSize(130, 184);  // the stored covers' proportions
constexpr QSize kCommandButton(81, 27);

}  // namespace

// Places are relative to contentsRect's top-left; at() skips a name that finds no child without
// any message.
void EntryForm::placeControls() {
    const QRect inner = contentsRect();
    const int right = inner.width() - 8;
    const auto at = [&](const QString& name, int left, int top, int width, int height) {
        if (auto* widget = findChild<QWidget*>(name))
            widget->setGeometry(QRect(left, top, width, height).translated(inner.topLeft()));
    };
    // One line of short boxes, left to right: a label takes its text's width, a box the
    // width given, and the one box given kStretch whatever the others leave.
    constexpr int kStretch = -1;
    // A first pass sums every item plus 6, counting a label by its text width plus 4 and the
    // stretch box as zero; the stretch box then gets right - 8 - fixed + 6. With right 592, a
    // 40-pixel label, the stretch box, a 30-pixel label and a 100-pixel box: fixed is 194, the
    // stretch box 396 wide, and the last box ends at 588.
    const auto line = [&](int top, const QList<std::pair<QString, int>>& items) {
        int fixed = 0;
        for (const auto& [name, width] : items) {
            const auto* label = findChild<QLabel*>(name);
            fixed +=
                (label ? fontMetrics().horizontalAdvance(label->text()) + 4 : std::max(width, 0)) +
                6;
        }
        int left = 8;
        for (const auto& [name, width] : items) {
            const auto* label = findChild<QLabel*>(name);
            const int w = label               ? fontMetrics().horizontalAdvance(label->text()) + 4
                          : width == kStretch ? right - 8 - fixed + 6
                                              : width;
            const int height = width == kPictureButton ? kPictureButton : kBoxHeight;
            at(name, left, top, w, height);
            // A label stands 2 pixels before its box; any other item is followed by 10.
            left += w + (label ? 2 : 10);
        }
    };
    const auto L = [](const char* field) { return QStringLiteral("Label") + QLatin1String(field); };
    const auto B = [](const char* name) { return QString::fromLatin1(name); };

    int y = kTop;
    line(y, {{L("Title"), 0},
             {B("txtTitle"), kStretch},
             {B("cmdFnd"), kPictureButton},
             {B("cbSource"), 126},
             {L("Media"), 0},
             {B("cbMedia"), 100}});
    y += kRow;
    line(y, {{L("Rating"), 0},
             {B("cbRating"), 72},
             {L("RunTime"), 0},
             {B("txtRunTime"), kStretch},
             {L("Year"), 0},
             {B("txtYear"), 48},
             {L("LibId"), 0},
             {B("txtLibId"), 70}});
    y += kRow;
    line(y, {{L("Dir"), 0}, {B("txtDir"), kStretch}, {L("Owner"), 0}, {B("cbOwner"), 200}});
    y += kRow;
    line(y, {{L("Price"), 0},
             {B("txtPrice"), 72},
             {L("Purch"), 0},
             {B("DTPurch"), 110},
             {L("Ratio"), 0},
             {B("cbRatio"), kStretch}});
    y += kRow;
    line(y, {{L("Trailer"), 0},
             {B("txtTrailer"), kStretch},
             {B("cmdInsertL"), kPictureButton},
             {B("cmdInsertF"), kPictureButton},
             {L("Barcode"), 0},
             {B("txtBarcode"), 112}});
    // Four extra pixels part the short boxes from the long texts below.
    y += kRow + 4;

    // The long texts beside the cover.
    const int textWidth = kCoverLeft - 16;
    // Special Features and Notes share the text width with an 8-pixel gap: 436 wide gives 214
    // each.
    const int halfText = (textWidth - 8) / 2;
    at(L("Star"), 8, y, textWidth, 18);
    at(L("Cover"), kCoverLeft, y, kCoverSize.width(), 18);
    y += 18;
    at(B("txtStar"), 8, y, textWidth, 44);
    at(B("cover"), kCoverLeft, y, kCoverSize.width(), kCoverSize.height());
    const int coverButtons = y + kCoverSize.height() + 4;
    at(B("cmdInsert"), kCoverLeft, coverButtons, kPictureButton, kPictureButton);
    at(B("cmdPaste"), kCoverLeft + kPictureButton + 4, coverButtons, kPictureButton,
       kPictureButton);
    // The Starring box is 44 high plus a 4-pixel gap; the cover beside it runs on down past the
    // synopsis.
    y += 48;
    at(L("Synop"), 8, y, textWidth, 18);
    y += 18;
    at(B("txtSynop"), 8, y, textWidth, 74);
    y += 78;
    at(L("Special"), 8, y, halfText, 18);
    at(L("Note"), 16 + halfText, y, halfText, 18);
    y += 18;
    at(B("txtSpecial"), 8, y, halfText, 60);
    at(B("txtNote"), 16 + halfText, y, halfText, 60);
    y += 64;

    // The genres across the bottom, the commands at its right.
    const int buttonsLeft = right - kCommandButton.width();
    const int bottom = inner.height() - 6;
    at(L("Genre"), 8, y, 120, 18);
    y += 18;
    const int genreWidth = buttonsLeft - 8 - 8;
    at(B("lGenre"), 8, y, genreWidth, bottom - y);
    const int scrollBar = m_lGenre->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Two columns: each grid cell is half of what the width leaves after the scroll bar and 6
    // pixels. loadGenres sizes its items to this grid, so this has to run before the genres load,
    // which the constructor's order gives.
    m_lGenre->setGridSize(QSize((genreWidth - scrollBar - 6) / 2, 18));
    at(B("cmdCancel"), buttonsLeft, bottom - kCommandButton.height(), kCommandButton.width(),
       kCommandButton.height());
    // Add sits directly above Cancel with a 6-pixel gap, both flush with the right margin.
    at(B("cmdAdd"), buttonsLeft, bottom - 2 * kCommandButton.height() - 6, kCommandButton.width(),
       kCommandButton.height());
}
