/*
 * Translates between message structs and the text lines that clients and the holder of the shared
 * keys exchange. Each message is one line: a bare word, or a prefix ending in a space and its
 * value. Formatting adds the line feed and parsing takes it off, so both directions share the same
 * tables and prefixes and must change together. Parsing is strict: a line that does not match
 * exactly gives nothing, and the caller decides what that means.
 */
#include "platform/sharedkeyprotocol.h"

#include <QStringList>

#include <array>
#include <limits>
#include <utility>

namespace platform {
namespace {

using ReportKind = ClientReport::Kind;
using CommandKind = KeyCommand::Kind;

// Reports that carry no value; formatting and parsing both search this table, so a new plain
// report needs only a row here.
constexpr std::array<std::pair<ReportKind, const char*>, 4> kPlainReports = {{
    {ReportKind::Shown, "shown"},
    {ReportKind::Hidden, "hidden"},
    {ReportKind::InGame, "game"},
    {ReportKind::InLobby, "lobby"},
}};
const QByteArray kActivePrefix = "active ";
const QByteArray kWindowPrefix = "window ";
const QByteArray kKeyPrefix = "key ";
const QByteArray kHide = "hide";
const QByteArray kShow = "show";
// The space at the end of each prefix keeps them apart: "keys F5" does not start with "key ", so
// the order of the tests does not matter.
const QByteArray kKeysPrefix = "keys ";

// The actions a client is handed a key press of, by the names of their default keys, whatever
// keys the player chose; the boss key never is, its holder sends hide or show.
constexpr std::array<std::pair<HotkeyId, const char*>, 2> kKeyNames = {{
    {HotkeyId::Refresh, "F5"},
    {HotkeyId::Screenshot, "F8"},
}};

QByteArray WithoutLineFeed(const QByteArray& line)
{
    // A line without a line feed is accepted as it is, so the parsers work on either form.
    return line.endsWith('\n') ? line.chopped(1) : line;
}

// The positive number after prefix; nothing when the line is not prefix and such a number.
std::optional<qint64> NumberAfter(const QByteArray& line, const QByteArray& prefix)
{
    if (!line.startsWith(prefix))
        return std::nullopt;
    const QByteArray digits = line.mid(prefix.size());
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    // Digits only: no sign, space or second number slips through.
    if (!ok || number <= 0 || QByteArray::number(number) != digits)
        return std::nullopt;
    return number;
}

// "keys F5 Ctrl+F12 F8": the keys in HotkeyId's order.
QByteArray FormatKeys(const HotkeyChoice& keys)
{
    QStringList names;
    for (const HotkeyChord& chord : keys)
        names << FormatChord(chord);
    // Chords are separated by single spaces, so the text of a chord must not contain one, or the
    // reader would count too many names.
    return kKeysPrefix + names.join(u' ').toLatin1() + '\n';
}

std::optional<HotkeyChoice> KeysAfterPrefix(const QByteArray& line)
{
    if (!line.startsWith(kKeysPrefix))
        return std::nullopt;
    const QList<QByteArray> names = line.mid(kKeysPrefix.size()).split(' ');
    // The count must match exactly before names are indexed below. A doubled space gives an empty
    // name and so one too many.
    if (names.size() != qsizetype(HotkeyChoice().size()))
        return std::nullopt;
    HotkeyChoice keys;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::optional<HotkeyChord> chord =
            ParseChord(QString::fromLatin1(names[qsizetype(i)]));
        // One unreadable chord refuses the whole line; a partly filled choice is never returned.
        if (!chord)
            return std::nullopt;
        keys[i] = *chord;
    }
    // A choice no client would make is not one of ours.
    return IsValidChoice(keys) ? std::optional(keys) : std::nullopt;
}

} // namespace

QByteArray FormatReport(const ClientReport& report)
{
    if (report.kind == ReportKind::Activated)
        return kActivePrefix + QByteArray::number(report.activatedAt) + '\n';
    if (report.kind == ReportKind::Window)
        return kWindowPrefix + QByteArray::number(report.window) + '\n';
    if (report.kind == ReportKind::Keys)
        return FormatKeys(report.keys);
    for (const auto& [kind, word] : kPlainReports) {
        if (kind == report.kind)
            return QByteArray(word) + '\n';
    }
    // Reached only by a kind that has no row in the table; the empty result has no line feed and
    // is not a message.
    return {};
}

QByteArray FormatCommand(const KeyCommand& command)
{
    switch (command.kind) {
    case CommandKind::Hide:
        return kHide + '\n';
    case CommandKind::Show:
        return kShow + '\n';
    case CommandKind::Keys:
        return FormatKeys(command.keys);
    case CommandKind::Key:
        // Key leaves the switch because its text depends on the action, which is looked up below.
        break;
    }
    for (const auto& [id, name] : kKeyNames) {
        if (id == command.key)
            return kKeyPrefix + name + '\n';
    }
    // An action without a name in the table has no line to send, so the result is empty.
    return {};
}

std::optional<ClientReport> ParseReport(const QByteArray& received)
{
    const QByteArray line = WithoutLineFeed(received);
    for (const auto& [kind, word] : kPlainReports) {
        // The whole line must equal the word: "shown" matches, "shown " does not.
        if (line == word)
            return ClientReport{kind, 0};
    }
    if (const std::optional<qint64> at = NumberAfter(line, kActivePrefix))
        return ClientReport{ReportKind::Activated, *at};
    if (const std::optional<HotkeyChoice> keys = KeysAfterPrefix(line))
        return ClientReport{.kind = ReportKind::Keys, .keys = *keys};
    const std::optional<qint64> window = NumberAfter(line, kWindowPrefix);
    // Window numbers have 32 bits while the parser reads 64: 4294967295 passes, 4294967296 is
    // refused here instead of being cut to 0 by the cast below.
    if (!window || *window > std::numeric_limits<quint32>::max())
        return std::nullopt;
    // The zero fills the activation time, which a window report does not use.
    return ClientReport{ReportKind::Window, 0, static_cast<quint32>(*window)};
}

std::optional<KeyCommand> ParseCommand(const QByteArray& received)
{
    const QByteArray line = WithoutLineFeed(received);
    if (line == kHide)
        return KeyCommand{CommandKind::Hide};
    if (line == kShow)
        return KeyCommand{CommandKind::Show};
    if (const std::optional<HotkeyChoice> keys = KeysAfterPrefix(line))
        return KeyCommand{.kind = CommandKind::Keys, .keys = *keys};
    // The last form left, so a line without this prefix is no command at all.
    if (!line.startsWith(kKeyPrefix))
        return std::nullopt;
    const QByteArray name = line.mid(kKeyPrefix.size());
    for (const auto& [id, keyName] : kKeyNames) {
        // Compared with the fixed names, not with the player's chosen keys: "key F5" means refresh
        // even when refresh sits on another key.
        if (name == keyName)
            return KeyCommand{CommandKind::Key, id};
    }
    return std::nullopt;
}

} // namespace platform
