#include "editor/discwriter.h"
