#pragma once

#include "flash/flashaccessrules.h"

#include <QHash>
#include <QObject>

#include <functional>

class QNetworkAccessManager;

// Reads the HTTP policy files that decide a movie's data requests, each at most once a run:
// a host's policy changes rarely, and a game asks many times a second. A file that is missing
// or cannot be read is remembered as nothing for a minute, then asked again.
class PolicyFiles : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const flash::FetchedPolicy&)>;

    PolicyFiles(QNetworkAccessManager& network, QObject* parent);

    void Read(const QUrl& url, Done done);

private:
    struct Entry {
        flash::FetchedPolicy policy;
        qint64 readAtMs = 0;
    };
    void Fetch(const QUrl& url);
    void Finish(const QUrl& url, const flash::FetchedPolicy& policy);

    QNetworkAccessManager& m_network;
    QHash<QUrl, Entry> m_read;
    QHash<QUrl, QList<Done>> m_waiting;
};
