#pragma once

#include "lookup/ui/onlinetarget.h"

#include <QImage>

// The entry form's lookups through The Movie Database, and adding a disc by its barcode.

// The find button when TMDb is the source: searches TMDb for the typed title (and year, when
// one is typed), lets the user pick a film by its poster, and fills the form from it, the
// poster as the cover. Without a key it says where to enter one.
void StartTmdbLookup(OnlineLookupTarget& target);

// Enter in the barcode box: a UPC-A or EAN-13 with a wrong check digit is refused at once;
// a good one is looked up (in the local cache, then at UPCitemdb), the shop's title cleaned
// of edition words goes into the form with the media it names, and with a TMDb key the film
// is looked up there and the form filled. A barcode nobody knows stays in the box and the
// title is left to the user.
void AddByBarcode(OnlineLookupTarget& target);

// A picture of a barcode (a file, the clipboard): its digits go into the barcode box and are
// looked up; a picture in which no barcode reads says so.
void AddByBarcodePicture(OnlineLookupTarget& target, const QImage& picture);
