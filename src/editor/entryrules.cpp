#include "editor/entryrules.h"
