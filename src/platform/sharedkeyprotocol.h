#pragma once

#include "platform/hotkeychord.h"
#include "platform/hotkeyid.h"

#include <QByteArray>
#include <QtGlobal>

#include <optional>

namespace platform {

// The lines the clients of one user and display exchange over the key holder's socket, one
// message a line: the others report their window's state, the holder hands them keys.

// A client's report to the key holder.
struct ClientReport {
    // Keys: the player chose other keys in that client.
    enum class Kind { Shown, Hidden, InGame, InLobby, Activated, Window, Keys };
    Kind kind = Kind::Shown;
    // For Activated: when the window became active, in ms since the epoch.
    qint64 activatedAt = 0;
    // For Window: the client's top-level X window.
    quint32 window = 0;
    // For Keys: the whole choice, which only stands as a whole.
    HotkeyChoice keys = DefaultHotkeys();
};

// The key holder's command to a client.
struct KeyCommand {
    // Keys: the keys every client now shares, for its settings.
    enum class Kind { Key, Hide, Show, Keys };
    Kind kind = Kind::Key;
    // For Key: the action whose key was pressed, refresh or screenshot.
    HotkeyId key = HotkeyId::Refresh;
    // For Keys: the whole choice.
    HotkeyChoice keys = DefaultHotkeys();
};

// No message comes near this (a choice of three keys, each with every modifier, takes at most
// 83 bytes); a peer that sends a longer line is not one of ours.
inline constexpr int kSharedKeyLineLimit = 96;

// Each with its closing line feed.
QByteArray FormatReport(const ClientReport& report);
QByteArray FormatCommand(const KeyCommand& command);

// A line as received, with or without its line feed; nothing when it is not a message of
// that direction.
std::optional<ClientReport> ParseReport(const QByteArray& line);
std::optional<KeyCommand> ParseCommand(const QByteArray& line);

} // namespace platform
