#pragma once

#include "saves/flashsaves.h"

#include <QString>
#include <QStringList>

namespace saves {

// Writes each save into folder as "<name>.sol", the bytes the emulator keeps for it as they
// are, once they read as a valid .sol file (a save that does not is left out and logged). A
// file that exists is never overwritten: the save goes to "<name> (2).sol", "(3)" and on. Each
// file is written whole or not at all. The files written; error is set to the file that could
// not be written, and the export stops there.
QStringList ExportSaves(const QString& folder, const StoredSaves& saves, QString* error);

} // namespace saves
