#pragma once

#include <QString>

class QWidget;
class TrailerDisc;

// The window a trailer search serves: the main window (its shown disc) or the entry form.
class TrailerSearchHost {
public:
    virtual ~TrailerSearchHost() = default;

    // The window the lists and the player open over.
    virtual QWidget* trailerWindow() = 0;
    // Whether the search serves the entry form: the chosen player's address is written into
    // the form instead of being played.
    virtual bool isEntryForm() const = 0;

    // The main window: stops the slide show and leaves the thumbnail view for the one-disc
    // view, before anything else.
    virtual void prepareForTrailers() {}
    // The main window's stored trailer of the shown disc (tTrailer), "" without one.
    virtual QString storedTrailer() const { return {}; }
    // The main window's disc, which the player plays for; none for the entry form.
    virtual TrailerDisc* trailerDisc() { return nullptr; }

    // The entry form: the chosen player's address goes into its trailer box (txtTrailer).
    virtual void setTrailerAddress(const QString& /*address*/) {}
};

// Ctrl+T, the film-strip button and the remote's key in the main window, and the entry form's
// trailer search: plays the shown disc's stored trailer, or searches the trailer index for
// `title` and lets the user pick a trailer page and then one of its players, which is played
// (main window) or written into the entry form. A search already running makes this do
// nothing.
void SearchTrailers(TrailerSearchHost& host, const QString& title);

// The second step on its own: lists the players of the trailer page at `address` and acts on
// the one the user picks.
void ListTrailerPlayers(TrailerSearchHost& host, const QString& address);

// Forgets the last trailer search, so that the next one loads the index again.
void ForgetTrailerSearch();
