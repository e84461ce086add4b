#include "lending/historylist.h"
