#pragma once

#include "shell/result.h"

#include <QUrl>

class QWidget;
class TrailerDisc;

// The trailer player window lives in a module of its own, with the browser engine, and the
// program loads it the first time a trailer plays: a program that only browses its catalogue
// never maps the engine nor starts the graphics driver the engine draws with.

// How the module shows the player (modally over `owner`, returning once it has closed).
using PlayTrailerEntry = void (*)(const QUrl& address, TrailerDisc& disc, QWidget* owner);

// The module's file name, and the name of its entry point.
inline constexpr char kTrailerPlayerModuleName[] = "shelvio-trailer-player.so";
inline constexpr char kTrailerPlayerEntryName[] = "shelvio_play_trailer";

// Loads the module (once) from beside the program, or from the program's library folder when
// it is installed, and returns its entry point; or why it could not.
Result<PlayTrailerEntry> LoadTrailerPlayerModule();

// Puts the module's player in place as the program's trailer player (see PlayTrailer). When
// the module cannot be loaded, the desktop's browser plays the trailer.
void UseTrailerPlayerModule();
