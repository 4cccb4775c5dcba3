// The launcher's Exec= line carries the executable's path and arguments, which can hold any
// character a file name can.
#include "platform/desktopentry.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A string value as a launcher reads it back.
QString UnescapeEntryString(const QString& value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        if (value.at(i) != u'\\' || i + 1 == value.size()) {
            text += value.at(i);
            continue;
        }
        const QChar next = value.at(++i);
        text += next == u's' ? u' ' : next == u'n' ? u'\n' : next == u't' ? u'\t'
              : next == u'r' ? u'\r' : next;
    }
    return text;
}

// The words of an Exec= value as a launcher splits them: quoted words with their backslash
// escapes, unquoted words at spaces, then %% as a plain %.
QStringList ExecWords(const QString& exec)
{
    QStringList words;
    QString word;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted && c == u'\\' && i + 1 < exec.size()) {
            word += exec.at(++i);
        } else if (c == u'"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words << word;
    for (QString& each : words)
        each.replace(QLatin1String("%%"), QLatin1String("%"));
    return words;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Words separated by NUL, which no path or argument can hold: the program, then its
    // arguments.
    const QStringList words = QString::fromUtf8(reinterpret_cast<const char*>(data),
                                                static_cast<qsizetype>(size))
                                  .split(QChar(0));
    const platform::LaunchCommand command{words.first(), words.mid(1)};
    const QString exec = platform::DesktopExecLine(command);
    const QStringList expected =
        command.program.contains(u'%')
            ? QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"),
                          QStringLiteral("exec \"$0\" \"$@\"")} + words
            : words;
    if (ExecWords(UnescapeEntryString(exec)) != expected)
        std::abort();
    // Each key keeps to its own line whatever the name and icon path hold.
    const QString entry = platform::DesktopEntryText(words.last(), command, words.first());
    if (entry.count(u'\n') != 7 || UnescapeEntryString(platform::EscapeEntryString(words.last())) !=
                                       words.last())
        std::abort();
    return 0;
}
