#include "editor/coverintake.h"
