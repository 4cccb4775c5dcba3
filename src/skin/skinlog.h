#pragma once

#include <QLoggingCategory>

// The skin layer's messages: a desktop without a notification area.
Q_DECLARE_LOGGING_CATEGORY(lcSkin)
