#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The bundled demo platform on a loopback port, a free one unless told, with its request log.
class DemoPlatform {
public:
    // extraArguments go to the platform as they are (e.g. "--no-socket-policy").
    explicit DemoPlatform(quint16 port = 0, const QStringList& extraArguments = {});
    ~DemoPlatform();

    DemoPlatform(const DemoPlatform&) = delete;
    DemoPlatform& operator=(const DemoPlatform&) = delete;

    bool IsRunning() const { return !m_base.isEmpty(); }
    // "http://localhost:PORT/"
    QString Base() const { return m_base; }
    QString Url(const QString& pathAndQuery) const;
    // The resource host, where the game's movie lies: "http://localhost:PORT/".
    QString ResourceBase() const { return m_resourceBase; }
    // The log line of the game page's movie, fetched from the resource host.
    QString GameMovieRequest() const;
    // The game server's socket: "127.0.0.1:PORT".
    QString SocketAddress() const { return m_socketAddress; }
    // One "METHOD /path?query" line per request so far.
    QStringList Requests() const;
    int CountRequests(const QString& line) const;
    // VESK_* assignments that point the client's address settings at this platform.
    QStringList ClientEnvironment() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_base;
    QString m_resourceBase;
    QString m_socketAddress;
};
