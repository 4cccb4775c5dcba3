#pragma once

#include "flash/crossdomainpolicy.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>

#include <functional>

namespace flash {

// Flash Player's port of the master socket policy.
inline constexpr quint16 kSocketPolicyPort = 843;

} // namespace flash

// Reads socket policies as Flash Player did: connect, send <policy-file-request/> and a NUL,
// read the policy up to its NUL or the close. Each answer is kept for the run (a missing one
// for a minute), as a game connects again and again, for the address it came from: the
// connection it decides goes to that same address.
class SocketPolicies : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(const std::optional<flash::CrossDomainPolicy>&)>;

    explicit SocketPolicies(QObject* parent);

    void Read(const QHostAddress& address, quint16 port, Done done);

private:
    struct Entry {
        std::optional<flash::CrossDomainPolicy> policy;
        qint64 readAtMs = 0;
    };
    void Fetch(const QString& key, const QHostAddress& address, quint16 port);
    void Finish(const QString& key, const std::optional<flash::CrossDomainPolicy>& policy);

    QHash<QString, Entry> m_read;
    QHash<QString, QList<Done>> m_waiting;
};
