#pragma once

#include "lookup/ui/titlelookup.h"

#include <QString>

// What the lookups through online catalogues (TMDb, the barcode lookup) read from and write
// into besides the title lookup's fields: the entry form.
class OnlineLookupTarget : public TitleLookupTarget {
public:
    // The year box, which narrows a TMDb search.
    virtual QString yearText() const = 0;
    // The media box: a barcode's listing names DVD, HD DVD or Blu-Ray.
    virtual void setMediaText(const QString& media) = 0;
    virtual QString barcodeText() const = 0;
    virtual void setBarcodeText(const QString& barcode) = 0;
    // The disc's entries in The Movie Database (0: none) and IMDb, kept with it on save.
    virtual void setReferences(qint64 tmdbId, const QString& imdbId) = 0;
    // A line added to the notes (what a lookup found and the form has no place for).
    virtual void addNoteLine(const QString& line) = 0;
};
