#pragma once

#include <QLoggingCategory>

// The main window's own log: commands it declines, the window it remembers.
Q_DECLARE_LOGGING_CATEGORY(lcMainWnd)
