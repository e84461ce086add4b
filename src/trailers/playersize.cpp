#include "trailers/playersize.h"
