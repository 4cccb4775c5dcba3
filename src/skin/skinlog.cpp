#include "skin/skinlog.h"

Q_LOGGING_CATEGORY(lcSkin, "vesk.skin")
