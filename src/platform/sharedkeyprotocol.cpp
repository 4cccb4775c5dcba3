#include "platform/sharedkeyprotocol.h"

#include <array>
#include <limits>
#include <utility>

namespace platform {
namespace {

using ReportKind = ClientReport::Kind;
using CommandKind = KeyCommand::Kind;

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

// The keys a client is handed by name; the boss key never is, its holder sends hide or show.
constexpr std::array<std::pair<HotkeyId, const char*>, 2> kKeyNames = {{
    {HotkeyId::Refresh, "F5"},
    {HotkeyId::Screenshot, "F8"},
}};

QByteArray WithoutLineFeed(const QByteArray& line)
{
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

} // namespace

QByteArray FormatReport(const ClientReport& report)
{
    if (report.kind == ReportKind::Activated)
        return kActivePrefix + QByteArray::number(report.activatedAt) + '\n';
    if (report.kind == ReportKind::Window)
        return kWindowPrefix + QByteArray::number(report.window) + '\n';
    for (const auto& [kind, word] : kPlainReports) {
        if (kind == report.kind)
            return QByteArray(word) + '\n';
    }
    return {};
}

QByteArray FormatCommand(const KeyCommand& command)
{
    switch (command.kind) {
    case CommandKind::Hide:
        return kHide + '\n';
    case CommandKind::Show:
        return kShow + '\n';
    case CommandKind::Key:
        break;
    }
    for (const auto& [id, name] : kKeyNames) {
        if (id == command.key)
            return kKeyPrefix + name + '\n';
    }
    return {};
}

std::optional<ClientReport> ParseReport(const QByteArray& received)
{
    const QByteArray line = WithoutLineFeed(received);
    for (const auto& [kind, word] : kPlainReports) {
        if (line == word)
            return ClientReport{kind, 0};
    }
    if (const std::optional<qint64> at = NumberAfter(line, kActivePrefix))
        return ClientReport{ReportKind::Activated, *at};
    const std::optional<qint64> window = NumberAfter(line, kWindowPrefix);
    if (!window || *window > std::numeric_limits<quint32>::max())
        return std::nullopt;
    return ClientReport{ReportKind::Window, 0, static_cast<quint32>(*window)};
}

std::optional<KeyCommand> ParseCommand(const QByteArray& received)
{
    const QByteArray line = WithoutLineFeed(received);
    if (line == kHide)
        return KeyCommand{CommandKind::Hide};
    if (line == kShow)
        return KeyCommand{CommandKind::Show};
    if (!line.startsWith(kKeyPrefix))
        return std::nullopt;
    const QByteArray name = line.mid(kKeyPrefix.size());
    for (const auto& [id, keyName] : kKeyNames) {
        if (name == keyName)
            return KeyCommand{CommandKind::Key, id};
    }
    return std::nullopt;
}

} // namespace platform
