#pragma once

#include "flashgamesoak.h"

#include <QString>
#include <QStringList>

// Draws the soak as a picture: the memory (PSS) of each browser over time above, its
// processor use below, the hidden periods shaded. False when the file cannot be written.
bool DrawSoakChart(const QList<SoakSample>& samples, const QStringList& names,
                   const QString& pngPath);
