#include "saves/saveslog.h"

namespace saves {

Q_LOGGING_CATEGORY(lcSaves, "vesk.saves")

} // namespace saves
