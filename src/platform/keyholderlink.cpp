/*
 * Carries a client's reports to the holder of the system-wide keys and brings the holder's
 * commands back as signals. Incoming lines are parsed into a list first and handed on afterwards,
 * while a socket error, a disconnect and a malformed line all end in one loss signal.
 */
#include "platform/keyholderlink.h"

#include "platform/messagelines.h"
#include "platform/platformlog.h"

namespace platform {

KeyHolderLink::KeyHolderLink(QObject* parent) : QObject(parent), m_socket(this)
{
    connect(&m_socket, &QLocalSocket::connected, this, &KeyHolderLink::connected);
    connect(&m_socket, &QLocalSocket::readyRead, this, &KeyHolderLink::ReadCommands);
    connect(&m_socket, &QLocalSocket::disconnected, this, &KeyHolderLink::Lose);
    connect(&m_socket, &QLocalSocket::errorOccurred, this, &KeyHolderLink::Lose);
}

void KeyHolderLink::Connect(const QString& socketPath)
{
    m_socket.connectToServer(socketPath);
}

void KeyHolderLink::Send(const ClientReport& report)
{
    if (m_socket.state() == QLocalSocket::ConnectedState)
        m_socket.write(FormatReport(report));
}

void KeyHolderLink::ReadCommands()
{
    // The commands are applied after reading, as applying one may run the event loop.
    std::vector<KeyCommand> commands;
    // One bad line discards the whole batch: commands parsed before it are not emitted either.
    const bool wellFormed =
        ReadMessageLines(m_socket, kSharedKeyLineLimit, [&commands](const QByteArray& line) {
            const std::optional<KeyCommand> command = ParseCommand(line);
            if (command)
                commands.push_back(*command);
            return command.has_value();
        });
    if (!wellFormed) {
        qCWarning(lcPlatform) << "The client holding the system-wide keys sent what is no "
                                 "command; its connection is dropped";
        m_socket.abort();
        // Called directly so that the loss is reported even if abort() emits nothing; if it did
        // emit, m_lost makes this call do nothing.
        Lose();
        return;
    }
    for (const KeyCommand& command : commands)
        emit commandReceived(command);
}

// m_lost is set before the signal goes out and is not reset, so a link reports its loss once in
// its lifetime.
void KeyHolderLink::Lose()
{
    // Disconnecting after an error reports twice.
    if (std::exchange(m_lost, true))
        return;
    emit lost();
}

} // namespace platform
