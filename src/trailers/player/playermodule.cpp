#include "trailers/player/trailerplayerwindow.h"
#include "trailers/ui/trailerplayermodule.h"

// The entry point the program finds when it loads this module (LoadTrailerPlayerModule).
extern "C" Q_DECL_EXPORT void shelvio_play_trailer(const QUrl& address, TrailerDisc& disc,
                                                   QWidget* owner) {
    ShowTrailerPlayerWindow(address, disc, owner);
}

// The program and the module must agree on the entry's type.
[[maybe_unused]] static constexpr PlayTrailerEntry kEntryFitsTheProgram = &shelvio_play_trailer;
