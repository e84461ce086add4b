#pragma once

#include "lookup/webdocument.h"
#include "shell/result.h"

#include <QString>
#include <QStringList>

// Readers of a catalogue item page: each a plain function from the parsed page to the
// value it gives the entry form. H is the page's body markup, T its body text.
namespace titlepage {

// The text after `label` in H (first occurrence, letter case ignored) up to the next "<",
// trimmed, with "&amp;" as "&". "" when the label is missing; an error when the label is
// found with no "<" after it.
Result<QString> PageValue(const WebDocument& page, const QString& label);
// The run time as the form keeps it: every "mins" made "min." ("124 mins" -> "124 min.").
QString RunTimeText(const QString& length);
// The cast and the directors, each "Name, Name"; "" when the page lists none.
struct People {
    QString cast;
    QString directors;
};
Result<People> ReadCastAndDirectors(const WebDocument& page);
// The aspect ratio entry of the form ("Wide - 2.35:1 & Full"); "" when the page has no
// video section.
QString ReadAspectRatio(const WebDocument& page);
// The special features text; "" when the page has none.
Result<QString> ReadFeatures(const WebDocument& page);
// The synopsis; "" when no table holds a "Synopsis" cell.
Result<QString> ReadSynopsis(const WebDocument& page);
// The entries of `genreEntries` (the form's genre list, in its order) to check for the
// page's categories; {"Other"} when none matches and the list has "Other"; {} otherwise.
QStringList ReadGenres(const WebDocument& page, const QStringList& genreEntries);
// The cover picture's address for an item page's address:
// imageSiteUrl + "/gen/movies/" + the text after the first "item_id=" + "h.jpg".
QUrl CoverImageUrl(const QString& imageSiteUrl, const QString& itemAddress);

}  // namespace titlepage
