#pragma once

#include <QByteArray>

// The Flash game and the two pages that show it on their own: /flash/stage holds only the
// game, /flash/framed shows that page inside a frame.
QByteArray FlashGameMovie();
QByteArray FlashStagePage();
QByteArray FlashFramedPage();
