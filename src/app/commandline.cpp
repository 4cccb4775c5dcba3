#include "app/commandline.h"

#include "base/accountname.h"
#include "base/addresssettings.h"
#include "base/texttable.h"
#include "platform/profileclaim.h"

#include <QCommandLineOption>
#include <QHash>
#include <QUrl>

namespace {

const QString kLandingPageOption = QStringLiteral("landing-page");

// A command line the client cannot run with, as command-line programs report one.
constexpr int kUsageExitCode = 2;

struct Options {
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")}, TextOptionHelp};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")}, TextOptionVersion};
    QCommandLineOption account{QString::fromLatin1(platform::kAccountOption), TextOptionAccount,
                               TextOptionAccountValue};
    QCommandLineOption landingPage{kLandingPageOption, TextOptionLandingPage,
                                   TextOptionLandingPageValue};
    QCommandLineOption waitForProfile{
        QString::fromLatin1(platform::kWaitForProfileArgument).mid(2)};

    Options() { waitForProfile.setFlags(QCommandLineOption::HiddenFromHelp); }
    QList<const QCommandLineOption*> All() const
    {
        return {&help, &version, &account, &landingPage, &waitForProfile};
    }
    const QCommandLineOption* Named(const QString& name) const
    {
        for (const QCommandLineOption* option : All()) {
            if (option->names().contains(name))
                return option;
        }
        return nullptr;
    }
};

// The options given, each with its value (the last one where an option comes twice).
using Given = QHash<const QCommandLineOption*, QString>;

bool TakesValue(const QCommandLineOption& option)
{
    return !option.valueName().isEmpty();
}

// Whether an argument would be read as an option of its own: then it is no option's value.
bool LooksLikeOption(const QString& argument)
{
    return argument.size() > 1 && argument.startsWith(u'-');
}

// Reads the "--name", "--name=value" or "--name value" at position i (i then moves past a
// separate value). What is wrong names the argument as it was written.
std::optional<QString> ReadLongOption(const Options& options, const QStringList& arguments,
                                      qsizetype& i, Given& given)
{
    const QString& argument = arguments.at(i);
    const qsizetype assign = argument.indexOf(u'=');
    const QString name = argument.mid(2, assign < 0 ? -1 : assign - 2);
    // A single letter goes after one dash.
    const QCommandLineOption* option = name.size() > 1 ? options.Named(name) : nullptr;
    if (option == nullptr)
        return TextUnknownOption.arg(argument.left(assign));
    if (!TakesValue(*option)) {
        if (assign >= 0)
            return TextUnwantedValue.arg(argument);
        given.insert(option, {});
    } else if (assign >= 0) {
        given.insert(option, argument.mid(assign + 1));
    } else if (i + 1 < arguments.size() && !LooksLikeOption(arguments.at(i + 1))) {
        given.insert(option, arguments.at(++i));
    } else {
        return TextMissingValue.arg(argument);
    }
    return std::nullopt;
}

// Single letters after one dash, several in one argument as in "-hv". None of them takes a
// value, so one written with a value, or one that would need it, is refused.
std::optional<QString> ReadShortOptions(const Options& options, const QString& argument,
                                        Given& given)
{
    const qsizetype assign = argument.indexOf(u'=');
    const QString letters = argument.mid(1, assign < 0 ? -1 : assign - 1);
    if (letters.isEmpty())
        return TextUnknownOption.arg(argument.left(assign));
    for (const QChar letter : letters) {
        const QCommandLineOption* option = options.Named(letter);
        if (option == nullptr)
            return TextUnknownOption.arg(argument.left(assign));
        if (TakesValue(*option))
            return TextMissingValue.arg(QStringLiteral("-") + letter);
        given.insert(option, {});
    }
    if (assign >= 0)
        return TextUnwantedValue.arg(argument);
    return std::nullopt;
}

// Reads the arguments after the program's name; the first one that cannot be read ends it
// with what is wrong with it.
std::optional<QString> ReadArguments(const Options& options, const QStringList& arguments,
                                     Given& given)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            // What follows is no option, and the client takes no other arguments.
            if (i + 1 < arguments.size())
                return TextUnexpectedArgument.arg(arguments.at(i + 1));
            return std::nullopt;
        }
        const std::optional<QString> fault =
            argument.startsWith(QLatin1String("--")) ? ReadLongOption(options, arguments, i, given)
            : LooksLikeOption(argument)              ? ReadShortOptions(options, argument, given)
                                         : std::optional(TextUnexpectedArgument.arg(argument));
        if (fault)
            return fault;
    }
    return std::nullopt;
}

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
    Given given;
    if (const std::optional<QString> fault = ReadArguments(options, arguments, given))
        return Refused(*fault);
    if (given.contains(&options.help))
        return {std::nullopt, HelpText(options), 0};
    if (given.contains(&options.version))
        return {std::nullopt, QStringLiteral("vesk " VESK_VERSION), 0};

    StartOptions start;
    start.waitForProfile = given.contains(&options.waitForProfile);
    if (given.contains(&options.account)) {
        const QString name = given.value(&options.account);
        const base::AccountNameProblem problem = base::CheckAccountName(name);
        if (problem != base::AccountNameProblem::None)
            return Refused(TextBadAccountOption.arg(name, base::AccountNameProblemText(problem)));
        start.account = platform::Account(name);
    }
    if (given.contains(&options.landingPage)) {
        start.landingPage = given.value(&options.landingPage);
        if (!IsWebAddress(QUrl(start.landingPage, QUrl::StrictMode)))
            return Refused(TextBadLandingPage.arg(start.landingPage));
    }
    return {start, {}, 0};
}

QUrl StartOptions::LandingPage() const
{
    return QUrl(landingPage.isEmpty() ? base::LandingPageUrl() : landingPage);
}

QStringList StartOptions::LandingPageArguments() const
{
    if (landingPage.isEmpty())
        return {};
    return {QStringLiteral("--") + kLandingPageOption + u'=' + landingPage};
}
