#pragma once

// A Flash policy file (crossdomain.xml, or a socket's answer to <policy-file-request/>) as
// data, and the matching rules its grants use. Flash movies get these rules in place of the
// browser's CORS, as they had in the plug-in.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace flash {

// What a master policy file allows other policy files of its host to do
// (<site-control permitted-cross-domain-policies="..."/>). A value it does not know reads as
// None: a server that meant to restrict is not opened up by a typing error.
enum class MetaPolicy { Unspecified, None, MasterOnly, ByContentType, ByFtpFilename, All };

// <allow-access-from domain=".." to-ports=".." secure="..">
// Ports first to last, both included.
struct PortRange {
    quint16 first = 0;
    quint16 last = 0;
    bool operator==(const PortRange&) const = default;
};

struct AccessGrant {
    QString domain;  // as written: "*", "*.example.com", "example.com", "10.0.0.1"
    QString toPorts; // as written, socket policies only: "*", "507", "507,516-523"; empty if absent
    bool secure = true; // absent means true
};

// <allow-http-request-headers-from domain=".." headers=".." secure="..">
struct HeaderGrant {
    QString domain;
    QStringList headers; // split at commas, trimmed; "*" and "SOAP*" style prefixes allowed
    bool secure = true;
};

struct CrossDomainPolicy {
    MetaPolicy metaPolicy = MetaPolicy::Unspecified;
    QList<AccessGrant> accessGrants;
    QList<HeaderGrant> headerGrants;
};

// Parses a policy file. Nothing (std::nullopt) for anything that is not a well-formed
// <cross-domain-policy> document: broken XML, another root element, more than 64 KiB. A
// trailing NUL is accepted (socket policies end with one). A DOCTYPE is allowed, but one that
// declares entities is refused, so no entity is ever fetched or expanded.
std::optional<CrossDomainPolicy> ParseCrossDomainPolicy(const QByteArray& document);

// Flash Player's domain match: "*" matches every host; "*.example.com" matches example.com
// and every subdomain of it; otherwise an exact, case-insensitive match. An IP address
// matches only itself written the same way.
bool DomainMatches(const QString& pattern, const QString& host);

// A to-ports value as ranges: "*" is every port, "507" one, "516-523" a range; items that
// name no port are left out.
QList<PortRange> PortRanges(const QString& toPorts);

// Whether a to-ports value lets port through: "*", single ports, ranges, comma-separated.
bool PortsAllow(const QString& toPorts, quint16 port);

} // namespace flash
