#include "app/commandline.h"

#include "base/accountname.h"
#include "base/texttable.h"
#include "platform/profileclaim.h"

#include <QCommandLineParser>
#include <QUrl>

namespace {

// A command line the client cannot run with, as command-line programs report one.
constexpr int kUsageExitCode = 2;

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, TextOptionHelp};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, TextOptionVersion};
    QCommandLineOption account{QString::fromLatin1(platform::kAccountOption), TextOptionAccount,
                               TextOptionAccountValue};
    QCommandLineOption landingPage{QStringLiteral("landing-page"), TextOptionLandingPage,
                                   TextOptionLandingPageValue};
    QCommandLineOption waitForProfile{
        QString::fromLatin1(platform::kWaitForProfileArgument).mid(2)};

    Options() { waitForProfile.setFlags(QCommandLineOption::HiddenFromHelp); }
    QList<const QCommandLineOption*> All() const
    {
        return {&help, &version, &account, &landingPage, &waitForProfile};
    }
};

CommandLine Refused(const QString& message)
{
    return {std::nullopt, message + u'\n' + TextSeeHelp, kUsageExitCode};
}

// The help in the client's own language, from the options' own descriptions.
QString HelpText(const Options& options)
{
    QStringList lines = {TextUsage, TextClientDescription, QString(), TextOptionsHeading};
    for (const QCommandLineOption* option : options.All()) {
        if (option->flags() & QCommandLineOption::HiddenFromHelp)
            continue;
        QStringList names;
        for (const QString& name : option->names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString synopsis = names.join(QStringLiteral(", "));
        if (!option->valueName().isEmpty())
            synopsis += QStringLiteral(" <%1>").arg(option->valueName());
        // Each description on a line of its own: wide characters would upset columns.
        lines << QStringLiteral("  ") + synopsis << QStringLiteral("      ") + option->description();
    }
    return lines.join(u'\n');
}

bool IsWebAddress(const QUrl& address)
{
    return address.isValid() && !address.host().isEmpty() &&
           (address.scheme() == QLatin1String("http") || address.scheme() == QLatin1String("https"));
}

} // namespace

CommandLine ParseCommandLine(const QStringList& arguments)
{
    const Options options;
    QCommandLineParser parser;
    for (const QCommandLineOption* option : options.All())
        parser.addOption(*option);
    if (!parser.parse(arguments))
        return Refused(parser.unknownOptionNames().isEmpty()
                           ? TextMissingValue.arg(arguments.last())
                           : TextUnknownOption.arg(parser.unknownOptionNames().join(u' ')));
    if (!parser.positionalArguments().isEmpty())
        return Refused(TextUnexpectedArgument.arg(parser.positionalArguments().join(u' ')));
    if (parser.isSet(options.help))
        return {std::nullopt, HelpText(options), 0};
    if (parser.isSet(options.version))
        return {std::nullopt, QStringLiteral("vesk " VESK_VERSION), 0};

    StartOptions start;
    start.waitForProfile = parser.isSet(options.waitForProfile);
    if (parser.isSet(options.account)) {
        const QString name = parser.value(options.account);
        const base::AccountNameProblem problem = base::CheckAccountName(name);
        if (problem != base::AccountNameProblem::None)
            return Refused(TextBadAccountOption.arg(name, base::AccountNameProblemText(problem)));
        start.account = platform::Account(name);
    }
    if (parser.isSet(options.landingPage)) {
        start.landingPage = parser.value(options.landingPage);
        if (!IsWebAddress(QUrl(start.landingPage, QUrl::StrictMode)))
            return Refused(TextBadLandingPage.arg(start.landingPage));
    }
    return {start, {}, 0};
}
