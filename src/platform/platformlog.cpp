/*
 * Defines the one category object that the header's declaration refers to.
 */
#include "platform/platformlog.h"

Q_LOGGING_CATEGORY(lcPlatform, "vesk.platform")
