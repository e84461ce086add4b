#include "lookup/pageloader.h"
