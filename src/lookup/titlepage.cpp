#include "lookup/titlepage.h"
