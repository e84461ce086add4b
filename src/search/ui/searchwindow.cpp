#include "search/ui/searchwindow.h"
