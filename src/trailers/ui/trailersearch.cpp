#include "trailers/ui/trailersearch.h"
