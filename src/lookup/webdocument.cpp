#include "lookup/webdocument.h"
