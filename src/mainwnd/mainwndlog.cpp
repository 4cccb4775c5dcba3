/*
 * Defines the lcMainWnd category, which logging rules address as vesk.mainwnd.
 */
#include "mainwnd/mainwndlog.h"

Q_LOGGING_CATEGORY(lcMainWnd, "vesk.mainwnd")
