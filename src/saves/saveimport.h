#pragma once

#include "saves/flashsaves.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace saves {

struct ImportedFile {
    // The file's own name, which names the save: "vesk_demo.sol" is the save "vesk_demo".
    QString fileName;
    QByteArray bytes;
};

struct ImportPlan {
    enum class Outcome { Write, Refused, NoSavesYet };
    Outcome outcome = Outcome::Write;
    // What to write, every key with its file's bytes in base64, the way the emulator keeps them.
    StoredSaves saves;
    // Refused: the first file that is not a valid .sol file or names a save another file of
    // the import names too.
    QString refusedFile;
};

// Where imported files go, all of them or none: each must be a valid .sol file (ReadSol). A
// file named like an existing save replaces it; another goes beside the game's saves, under
// the "<host>/<movie path>/" that most of the existing keys share (the first in key order on a
// tie), since the emulator files a save by the movie that made it. With no save of the game
// yet there is no such place, and nothing is imported.
ImportPlan PlanImport(const StoredSaves& existing, const QList<ImportedFile>& files);

} // namespace saves
