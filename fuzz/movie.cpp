// Whether an answer is a whole movie is decided on bytes any server sends; a movie passes only
// as what it claims to be.
#include "flash/displaycontent.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!flash::IsWellFormedMovie(bytes))
        return 0;
    const quint32 length = qFromLittleEndian<quint32>(bytes.constData() + 4);
    if (!flash::StartsLikeMovie(bytes) || length <= 8 || length > 256 * 1024 * 1024 ||
        (bytes.startsWith("FWS") && quint32(bytes.size()) != length))
        std::abort();
    return 0;
}
