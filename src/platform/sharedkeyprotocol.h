#pragma once

#include "platform/hotkeyid.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace platform {

// The lines the clients of one user and display exchange over the key holder's socket, one
// message a line: the others report their window's state, the holder hands them keys.

// A client's report to the key holder.
struct ClientReport {
    enum class Kind { Shown, Hidden, InGame, InLobby, Activated, Window };
    Kind kind = Kind::Shown;
    // For Activated: when the window became active, in ms since the epoch.
    qint64 activatedAt = 0;
    // For Window: the client's top-level X window.
    quint32 window = 0;
};

// The key holder's command to a client.
struct KeyCommand {
    enum class Kind { Key, Hide, Show };
    Kind kind = Kind::Key;
    // For Key: the key the client acts on, F5 or F8.
    HotkeyId key = HotkeyId::Refresh;
};

// No message comes near this; a peer that sends a longer line is not one of ours.
inline constexpr int kSharedKeyLineLimit = 64;

// Each with its closing line feed.
QByteArray FormatReport(const ClientReport& report);
QByteArray FormatCommand(const KeyCommand& command);

// A line as received, with or without its line feed; nothing when it is not a message of
// that direction.
std::optional<ClientReport> ParseReport(const QByteArray& line);
std::optional<KeyCommand> ParseCommand(const QByteArray& line);

} // namespace platform
