#include "lookup/ui/titlelookup.h"
