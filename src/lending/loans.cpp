#include "lending/loans.h"
