#include "trailers/ui/trailerplayer.h"
