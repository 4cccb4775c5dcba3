#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The bundled demo platform on a loopback port, a free one unless told, with its request log.
class DemoPlatform {
public:
    explicit DemoPlatform(quint16 port = 0);
    ~DemoPlatform();

    DemoPlatform(const DemoPlatform&) = delete;
    DemoPlatform& operator=(const DemoPlatform&) = delete;

    bool IsRunning() const { return !m_base.isEmpty(); }
    // "http://127.0.0.1:PORT/"
    QString Base() const { return m_base; }
    QString Url(const QString& pathAndQuery) const;
    // One "METHOD /path?query" line per request so far.
    QStringList Requests() const;
    int CountRequests(const QString& line) const;
    // VESK_* assignments that point the client's address settings at this platform.
    QStringList ClientEnvironment() const;

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_base;
};
