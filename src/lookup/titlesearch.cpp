#include "lookup/titlesearch.h"
