#include "flash/flashlog.h"

Q_LOGGING_CATEGORY(lcFlash, "vesk.flash")
