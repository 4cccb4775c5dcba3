// .sol files come from the Flash data folder and from the player's imported saves.
#include "saves/solfile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const saves::SolReading reading = saves::ReadSol(bytes);
    // Whatever it makes of a valid file, the header it read must be there.
    if (reading.IsValid() &&
        (!bytes.startsWith(QByteArray("\x00\xBF", 2)) || bytes.mid(6, 4) != "TCSO" ||
         (reading.file.amfVersion != 0 && reading.file.amfVersion != 3)))
        std::abort();
    return 0;
}
