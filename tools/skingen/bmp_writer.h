#pragma once

#include <QImage>
#include <QList>
#include <QString>

// Plain Windows bitmaps (BITMAPFILEHEADER + BITMAPINFOHEADER, bottom-up rows padded to four
// bytes). Qt's own writer cannot produce 4-bit files, so both depths are written here.
namespace skingen {

bool writeBmp24(const QImage& image, const QString& path);

// indices holds one palette index per pixel (Format_Indexed8, values below 16); palette has
// at most 16 colours and is padded to 16 entries.
bool writeBmp4(const QImage& indices, const QList<QRgb>& palette, const QString& path);

} // namespace skingen
