#pragma once

#include "platform/profileclaim.h"

#include <QString>

// Why a start that found its display cannot go on, told on that display and on standard
// error: players start the client from a menu and never see a terminal.
void TellStartFailure(platform::ProfileClaim claim, const QString& profileFolder);
