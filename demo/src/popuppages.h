#pragma once

#include <QByteArray>

// Pages that ask the browser for what pages put in front of the player: their dialogs (alert,
// confirm, prompt, the leave-page question), in a loop as well, and windows of their own, from
// a click and without one. They report what the browser answered to /flash/report.
QByteArray DialogsPage();
QByteArray NewWindowsPage();
