#pragma once

#include "shell/result.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

// The disc a trailer plays for, as the main window shows it: what the player window reads
// and what Set As Default writes.
class TrailerDisc {
public:
    virtual ~TrailerDisc() = default;

    // The current disc's title (the player's heading).
    virtual QString title() const = 0;
    // The saved window size the main window shows (tTrailerHW): "height;width", or "".
    virtual QString savedSize() const = 0;
    // Set As Default: stores `address` as the disc's trailer and `trailerHW`
    // ("height;width;0;0") as its window size, and shows them (tTrailer, tTrailerHW as
    // "height;width", the lit trailer button).
    virtual Status saveDefault(const QString& address, const QString& trailerHW) = 0;
    // The player window has closed; defaultSaved says whether Set As Default ran in it. In a
    // selection of discs with or without trailers the main window then moves on.
    virtual void playerClosed(bool defaultSaved) = 0;
};

// Shows the trailer player window (frmBrowse) modally over `owner`, playing `address` (an
// http or https address), and returns once it has closed.
void PlayTrailer(const QUrl& address, TrailerDisc& disc, QWidget* owner);

// Who shows the player: the program puts the browser window in place at start-up (it lives in
// a library of its own, with the browser engine); tests put a stand-in. With none in place,
// the desktop's browser opens the address.
using TrailerPlayerRunner =
    std::function<void(const QUrl& address, TrailerDisc& disc, QWidget* owner)>;
// Returns the runner that was in place.
TrailerPlayerRunner SetTrailerPlayerRunner(TrailerPlayerRunner runner);
