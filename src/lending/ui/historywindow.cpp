#include "lending/ui/historywindow.h"
