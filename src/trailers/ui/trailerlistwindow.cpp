#include "trailers/ui/trailerlistwindow.h"
