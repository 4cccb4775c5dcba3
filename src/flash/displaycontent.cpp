#include "flash/displaycontent.h"

namespace flash {

bool IsMovie(const QByteArray& bytes)
{
    // Uncompressed, zlib and LZMA movies; the fourth byte is the version.
    return bytes.size() >= 8 &&
           (bytes.startsWith("FWS") || bytes.startsWith("CWS") || bytes.startsWith("ZWS"));
}

bool IsDisplayContent(const QByteArray& bytes)
{
    return IsMovie(bytes) || bytes.startsWith("\x89PNG\r\n\x1a\n") ||
           bytes.startsWith("\xff\xd8\xff") || bytes.startsWith("GIF87a") ||
           bytes.startsWith("GIF89a");
}

} // namespace flash
