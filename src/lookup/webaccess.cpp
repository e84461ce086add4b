#include "lookup/webaccess.h"
