#include "webfixture.h"
