#pragma once

#include <QLoggingCategory>

// The main window's messages: a screenshot not written, a command that does not apply in the
// current mode, the window it remembers.
Q_DECLARE_LOGGING_CATEGORY(lcMainWnd)
