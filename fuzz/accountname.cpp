// Account names come from the player's dialog and from the command line.
#include "base/accountname.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(size));
    const base::AccountNameProblem problem = base::CheckAccountName(name);
    // A name that is accepted must be usable as one folder name.
    if (problem == base::AccountNameProblem::None &&
        (name.size() > base::kAccountNameMaxLength || name.contains(u'/') ||
         name.contains(QChar(0)) || name == QLatin1String("..")))
        std::abort();
    // Every refusal has a text for the player.
    if ((problem == base::AccountNameProblem::None) !=
        base::AccountNameProblemText(problem).isEmpty())
        std::abort();
    return 0;
}
