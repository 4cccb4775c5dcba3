#pragma once

#include "flashgamesite.h"

#include <QList>
#include <QString>

// The game played for a long time in the client and in Chromium side by side: the memory
// and processor use of both over time, to show that neither grows.

struct SoakSample {
    double minutes = 0;
    // Per browser, in the order given: PSS of its process tree in MiB and processor use
    // over the last interval in percent of a core; negative where it has not started.
    double pss[2] = {-1, -1};
    double cpu[2] = {-1, -1};
    bool hidden = false;
    // What the player did just before this sample ("hide", "show", "reload"), if anything.
    QString event;
};

// Plays for minutes: hides both (F9 for the client) and shows them again every five
// minutes, reloads (F5) every fifteen, and samples every ten seconds. Each sample goes to
// the CSV file as it is taken.
QList<SoakSample> Soak(const GameSite& site, const QList<Browser>& browsers, int minutes,
                       const QString& csvPath);

// Prints growth and processor use of each browser after the first five minutes.
void PrintSoakSummary(const QList<SoakSample>& samples, const QList<Browser>& browsers);
