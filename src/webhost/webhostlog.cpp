#include "webhost/webhostlog.h"

Q_LOGGING_CATEGORY(lcWebHost, "vesk.webhost")
Q_LOGGING_CATEGORY(lcPage, "vesk.page", QtFatalMsg)
