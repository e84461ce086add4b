#include "trailers/player/trailerplayerwindow.h"
