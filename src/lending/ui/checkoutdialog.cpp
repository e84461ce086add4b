#include "lending/ui/checkoutdialog.h"
