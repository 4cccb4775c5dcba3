#pragma once

#include <QImage>

namespace skingen {

// The application icon at one square size: a gold character on a lacquer-red tile.
QImage makeAppIcon(int size);

} // namespace skingen
