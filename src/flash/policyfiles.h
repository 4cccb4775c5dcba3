#pragma once

#include "flash/flashaccessrules.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <functional>

class QNetworkAccessManager;

// Reads the HTTP policy files that decide a movie's data requests, each at most once a run:
// a host's policy changes rarely, and a game asks many times a second. A file that is missing
// or cannot be read is remembered as nothing for a minute, then asked again. Each is read from
// the address the request it decides goes to, and kept for that address: a name that points
// elsewhere later does not carry one server's policy to another.
class PolicyFiles : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const flash::FetchedPolicy&)>;

    PolicyFiles(QNetworkAccessManager& network, QObject* parent);

    void Read(const QUrl& url, const QHostAddress& address, Done done);

private:
    struct Entry {
        flash::FetchedPolicy policy;
        qint64 readAtMs = 0;
    };
    void Fetch(const QString& key, const QUrl& url, const QHostAddress& address);
    void Finish(const QString& key, const flash::FetchedPolicy& policy);

    QNetworkAccessManager& m_network;
    QHash<QString, Entry> m_read;
    QHash<QString, QList<Done>> m_waiting;
};
