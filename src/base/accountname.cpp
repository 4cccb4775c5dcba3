#include "base/accountname.h"

#include "base/texttable.h"

#include <algorithm>

namespace base {

namespace {

bool IsFolderNameCharacter(QChar c)
{
    // A slash separates folders and NUL ends a path; control characters would also break
    // the launcher's lines and the log.
    return c != u'/' && c != u'\\' && c.category() != QChar::Other_Control &&
           c != QChar::LineSeparator && c != QChar::ParagraphSeparator;
}

} // namespace

AccountNameProblem CheckAccountName(const QString& name)
{
    if (name.trimmed().isEmpty())
        return AccountNameProblem::Empty;
    if (name.size() > kAccountNameMaxLength)
        return AccountNameProblem::TooLong;
    if (name == u'.' || name == QLatin1String("..") ||
        !std::all_of(name.begin(), name.end(), IsFolderNameCharacter))
        return AccountNameProblem::NotAFolderName;
    return AccountNameProblem::None;
}

QString AccountNameProblemText(AccountNameProblem problem)
{
    switch (problem) {
    case AccountNameProblem::None:
        return {};
    case AccountNameProblem::Empty:
        return TextAccountNameEmpty;
    case AccountNameProblem::TooLong:
        return TextAccountNameTooLong.arg(kAccountNameMaxLength);
    case AccountNameProblem::NotAFolderName:
        return TextAccountNameNotAFolder;
    }
    return {};
}

} // namespace base
