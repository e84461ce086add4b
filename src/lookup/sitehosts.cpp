#include "lookup/sitehosts.h"
