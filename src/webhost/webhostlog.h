#pragma once

#include <QLoggingCategory>

// The browser host's own messages.
Q_DECLARE_LOGGING_CATEGORY(lcWebHost)
// What hosted pages write to their console, the Flash emulator's warnings among them, within
// each page's budget (PageLog); off unless enabled (QT_LOGGING_RULES="vesk.page=true"), for
// diagnosing a failing game.
Q_DECLARE_LOGGING_CATEGORY(lcPage)
