#pragma once

#include "shell/result.h"

#include <QDate>
#include <QLocale>
#include <QString>

class Connection;
class Recordset;

// A disc as the entry form holds it: every text as typed, the purchase date, and the
// genre value built from the checked genres.
struct DiscEntry {
    QString id;  // the edited row's id; empty for a new disc
    QString title, year, rating, stars, director, synop, notes, runtime, special, owner, ratio,
        libId, trailer;
    QString price;  // as typed or as shown ("$12.50"); empty stores Null
    QDate purchase;
    QString genreList;  // "~Action~Comedy"
};

// The current row as the form shows it in edit mode: texts with Null as "", the rating
// without blanks, the ratio " " when empty, the price in the locale's currency format
// when it is a number, else "". genreList is the stored value, trimmed.
DiscEntry ReadDiscEntry(const Recordset& rows, const QLocale& locale = QLocale());

// Writes the entry into the current row (or the row being added) and updates it. Unless
// picDir is "DB", the bytes of the file it names become the cover; a file that cannot be
// read is an error, and nothing of the row is written then.
Status SetVals(Recordset& rows, const DiscEntry& entry, const QString& picDir,
               const QLocale& locale = QLocale());

// Adds the entry as a new row and makes it current (the last row). A row whose library ID
// is blank gets its own id as library ID. On failure the half-written row is abandoned.
Status AddNewDisc(Recordset& rows, const DiscEntry& entry, const QString& picDir,
                  const QLocale& locale = QLocale());

// Whether another disc than `editedId` (the text of an id, or "") already has this title,
// compared as the catalogue compares text. Reads through `work`, closed first if open.
Result<bool> TitleTakenByAnother(Recordset& work, const Connection& connection,
                                 const QString& title, const QString& editedId);

// After the form closes: requeries the selection and makes the disc with `id` current
// again; when it no longer belongs to the selection, the last disc. Returns whether the
// selection has any row.
Result<bool> ReturnToDisc(Recordset& rows, const QString& id);
