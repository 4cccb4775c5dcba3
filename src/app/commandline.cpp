#include "app/commandline.h"

#include "base/accountname.h"
#include "base/texttable.h"
#include "platform/profileclaim.h"

#include <QCommandLineParser>

namespace {

// A command line the client cannot run with, as command-line programs report one.
constexpr int kUsageExitCode = 2;

CommandLine Refused(const QString& message)
{
    return {std::nullopt, message, kUsageExitCode};
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption accountOption(QString::fromLatin1(platform::kAccountOption),
                                           TextOptionAccount, TextOptionAccountValue);
    QCommandLineOption waitOption(QString::fromLatin1(platform::kWaitForProfileArgument).mid(2));
    waitOption.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(accountOption);
    parser.addOption(waitOption);
    if (!parser.parse(arguments))
        return Refused(parser.unknownOptionNames().isEmpty()
                           ? parser.errorText()
                           : TextUnknownOption.arg(parser.unknownOptionNames().join(u' ')));
    if (!parser.positionalArguments().isEmpty())
        return Refused(TextUnexpectedArgument.arg(parser.positionalArguments().join(u' ')));

    StartOptions options;
    options.waitForProfile = parser.isSet(waitOption);
    if (parser.isSet(accountOption)) {
        const QString name = parser.value(accountOption);
        const base::AccountNameProblem problem = base::CheckAccountName(name);
        if (problem != base::AccountNameProblem::None)
            return Refused(TextBadAccountOption.arg(name, base::AccountNameProblemText(problem)));
        options.account = platform::Account(name);
    }
    return {options, {}, 0};
}
