/*
 * Builds a whole bitmap file in memory and writes it in one go. Both writers start with headers(),
 * then append pixel rows from the bottom of the picture up, each filled to the stride by padRow;
 * the 4-bit writer puts its colour table between the two. The sizes in the header are computed
 * before any pixel is added, so they hold only if the rows and the table come out exactly as long
 * as rowStride and the entry count say.
 */
#include "bmp_writer.h"

#include <QByteArray>
#include <QFile>

namespace skingen {

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteEntries = 16;

// Shifts put the low byte first whatever the byte order of the machine.
void put16(QByteArray& out, quint16 v)
{
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((v >> shift) & 0xff));
}

int rowStride(int width, int bitsPerPixel)
{
    // Rounds the row's bits up to whole 32-bit words: 5 pixels at 24 bits are 120 bits, so 4 words
    // or 16 bytes, one of them padding.
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

QByteArray headers(QSize size, int bitsPerPixel, int paletteEntries)
{
    // Pixels start at byte 54 without a palette and at 118 with 16 entries of four bytes.
    const int dataOffset = kFileHeaderSize + kInfoHeaderSize + paletteEntries * 4;
    const int dataSize = rowStride(size.width(), bitsPerPixel) * size.height();
    QByteArray out;
    out.append("BM");
    put32(out, quint32(dataOffset + dataSize));
    put32(out, 0);
    put32(out, quint32(dataOffset));
    put32(out, kInfoHeaderSize);
    put32(out, quint32(size.width()));
    put32(out, quint32(size.height())); // positive: rows are stored bottom-up
    put16(out, 1);
    put16(out, quint16(bitsPerPixel));
    put32(out, 0); // BI_RGB
    put32(out, quint32(dataSize));
    put32(out, 2835); // 72 dpi
    put32(out, 2835);
    put32(out, quint32(paletteEntries));
    put32(out, 0);
    return out;
}

// Counts from rowStart, not from the start of the buffer, because the 54 or 118 bytes ahead of the
// pixels are not a multiple of four.
void padRow(QByteArray& out, qsizetype rowStart, int stride)
{
    while (out.size() - rowStart < stride)
        out.append('\0');
}

// Reads one byte per pixel, so the caller must have checked the format first. With an empty
// palette any pixel at all fails.
bool indicesFit(const QImage& indices, qsizetype paletteSize)
{
    for (int y = 0; y < indices.height(); ++y) {
        const uchar* line = indices.constScanLine(y);
        for (int x = 0; x < indices.width(); ++x) {
            if (line[x] >= paletteSize)
                return false;
        }
    }
    return true;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

bool writeBmp24(const QImage& image, const QString& path)
{
    // This format gives one QRgb per pixel, which the cast of the scan line below relies on.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QByteArray out = headers(rgb.size(), 24, 0);
    const int stride = rowStride(rgb.width(), 24);
    for (int y = rgb.height() - 1; y >= 0; --y) {
        const qsizetype rowStart = out.size();
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
        }
        padRow(out, rowStart, stride);
    }
    return writeFile(path, out);
}

bool writeBmp4(const QImage& indices, const QList<QRgb>& palette, const QString& path)
{
    // The order matters: indicesFit runs only once the format is known to be Indexed8. Nothing is
    // written when a check fails.
    if (indices.format() != QImage::Format_Indexed8 || palette.size() > kPaletteEntries ||
        !indicesFit(indices, palette.size()))
        return false;
    QByteArray out = headers(indices.size(), 4, kPaletteEntries);
    for (int i = 0; i < kPaletteEntries; ++i) {
        // Fills up with black to the 16 entries already declared in the header.
        const QRgb c = i < palette.size() ? palette[i] : qRgb(0, 0, 0);
        out.append(char(qBlue(c)));
        out.append(char(qGreen(c)));
        out.append(char(qRed(c)));
        out.append('\0');
    }
    const int stride = rowStride(indices.width(), 4);
    for (int y = indices.height() - 1; y >= 0; --y) {
        const qsizetype rowStart = out.size();
        const uchar* line = indices.constScanLine(y);
        for (int x = 0; x < indices.width(); x += 2) {
            const uchar high = line[x] & 0x0f;
            // An odd width leaves the last low half zero: indices 1, 2, 3, 4, 5 become 0x12, 0x34,
            // 0x50, and padRow adds one byte to reach the stride of 4.
            const uchar low = x + 1 < indices.width() ? (line[x + 1] & 0x0f) : 0;
            out.append(char((high << 4) | low));
        }
        padRow(out, rowStart, stride);
    }
    return writeFile(path, out);
}

} // namespace skingen
