// The command line comes from whoever starts the client: a launcher, a script, a user.
#include "app/commandline.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Whether the refusal names what it refuses: one of the arguments, or either side of the
// '=' in one of them (the option, or its value).
bool NamesAnArgument(const QString& message, const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const QStringList named = {argument, argument.section(u'=', 0, 0),
                                   argument.section(u'=', 1)};
        if (std::any_of(named.begin(), named.end(), [&message](const QString& part) {
                return !part.isEmpty() && message.contains(part);
            }))
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Arguments separated by NUL, which no argument can hold.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                           static_cast<qsizetype>(size));
    const QStringList arguments = text.isEmpty() ? QStringList() : text.split(QChar(0));
    const CommandLine line = ParseCommandLine(QStringList{QStringLiteral("vesk")} + arguments);
    if (line.start) {
        if (line.exitCode != 0 || !line.message.isEmpty())
            std::abort();
        return 0;
    }
    if (line.message.isEmpty() || (line.exitCode != 0 && line.exitCode != 2))
        std::abort();
    // An empty argument or value cannot be seen in a message.
    const bool anyEmpty = std::any_of(arguments.begin(), arguments.end(), [](const QString& a) {
        return a.isEmpty() || a.endsWith(u'=');
    });
    // The last line points to the help; what comes before says what is wrong.
    const QString fault = line.message.left(line.message.lastIndexOf(u'\n'));
    if (line.exitCode == 2 && !anyEmpty && !NamesAnArgument(fault, arguments))
        std::abort();
    return 0;
}
