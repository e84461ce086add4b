#include "search/querybuilder.h"
