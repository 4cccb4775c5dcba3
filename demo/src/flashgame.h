#pragma once

#include <QByteArray>

// The Flash game and the pages that show it on their own: /flash/stage holds only the game,
// /flash/framed shows that page inside a frame, /flash/saves reports the saves in its local
// storage to /flash/saves/report.
QByteArray FlashGameMovie();
QByteArray FlashStagePage();
QByteArray FlashFramedPage();
QByteArray FlashSavesPage();
