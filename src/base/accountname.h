#pragma once

#include <QString>

namespace base {

// Why a name cannot name an account.
enum class AccountNameProblem { None, Empty, TooLong, NotAFolderName };

// Account names become folder names, a launcher's name and a command-line value.
inline constexpr int kAccountNameMaxLength = 32;

AccountNameProblem CheckAccountName(const QString& name);

// What the player is told about the problem; empty for None.
QString AccountNameProblemText(AccountNameProblem problem);

} // namespace base
