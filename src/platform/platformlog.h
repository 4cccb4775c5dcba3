#pragma once

#include <QLoggingCategory>

// The platform layer's messages: a key grab refused, a shortcut not written, the drawing
// path chosen.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
