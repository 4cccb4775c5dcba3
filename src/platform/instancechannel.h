#pragma once

#include "platform/boundedlocalserver.h"

#include <QObject>
#include <QString>

class QIODevice;
class QLocalSocket;

namespace platform {

// What a later start has asked on the channel so far.
enum class ChannelQuestion { Pending, ComeForward, Other };

// Reads the one line a later start sends; Other for any line but the question, and for more
// bytes without a line feed than the question has.
ChannelQuestion ReadChannelQuestion(QIODevice& peer);

// How a later start on a profile reaches the client that holds it: a local socket named after
// the user and the profile folder, which only this user can reach. The later start asks the
// holder to come forward and waits for its answer.
class InstanceChannel : public QObject {
    Q_OBJECT

public:
    explicit InstanceChannel(QObject* parent = nullptr);

    // Opens the channel of profileFolder; only the profile's lock holder may, as a channel a
    // crashed holder left behind is removed first. False (logged) when it cannot be opened.
    bool Listen(const QString& profileFolder);

    // Closes the channel: a client that is ending cannot come forward any more, and a later
    // start then waits for the profile instead.
    void Close();

    // Asks the client listening on the channel of profileFolder to come forward; true once it
    // has answered that it did, false when nobody answers within timeoutMs.
    static bool AskToComeForward(const QString& profileFolder, int timeoutMs);

    // The channel's socket path: in the user's runtime folder when the desktop gives one,
    // else in the temporary folder under a name that carries the user's id.
    static QString ChannelPath(const QString& profileFolder);

signals:
    void comeForwardRequested();

private:
    void Answer(QLocalSocket* socket);

    // A child of the channel, so that it goes along when the channel moves to another thread.
    BoundedLocalServer m_server;
};

} // namespace platform
