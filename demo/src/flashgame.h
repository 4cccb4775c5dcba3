#pragma once

#include <QByteArray>

// The pages that show the Flash game (the resource :/flash/orvane.swf) on its own:
// /flash/stage holds only the game, /flash/framed shows that page inside a frame, /flash/saves
// reports the saves in its local storage to /flash/saves/report.
QByteArray FlashStagePage();
QByteArray FlashFramedPage();
QByteArray FlashSavesPage();
