#pragma once

#include <QLoggingCategory>

// The Flash emulator's hosting: its files, its injection, and what movies ask of the network.
Q_DECLARE_LOGGING_CATEGORY(lcFlash)
