#pragma once

#include "platform/sharedkeyprotocol.h"

#include <QLocalSocket>
#include <QObject>

namespace platform {

// A client's connection to the client that holds the system-wide keys: its window's
// reports go out, the keys handed to it come in.
class KeyHolderLink : public QObject {
    Q_OBJECT

public:
    explicit KeyHolderLink(QObject* parent = nullptr);

    // connected() or lost() follows, possibly before this returns.
    void Connect(const QString& socketPath);

    // Dropped while not connected: the whole state is sent on connecting.
    void Send(const ClientReport& report);

signals:
    void connected();
    void commandReceived(const platform::KeyCommand& command);
    // The holder could not be reached, went away or sent what is no command.
    void lost();

private:
    void ReadCommands();
    void Lose();

    QLocalSocket m_socket;
    bool m_lost = false;
};

} // namespace platform
