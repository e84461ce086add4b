#include "lookup/ui/titleresultswindow.h"
