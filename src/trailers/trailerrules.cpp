#include "trailers/trailerrules.h"
