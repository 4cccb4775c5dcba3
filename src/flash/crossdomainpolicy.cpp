#include "flash/crossdomainpolicy.h"

#include <QHostAddress>
#include <QXmlStreamReader>

#include <algorithm>

namespace flash {

namespace {

// A policy file is a few lines; an answer this large is some other document.
constexpr qsizetype kMaxDocumentSize = 64 * 1024;

MetaPolicy MetaPolicyFrom(QStringView value)
{
    static const QList<std::pair<QStringView, MetaPolicy>> names = {
        {u"none", MetaPolicy::None},
        {u"master-only", MetaPolicy::MasterOnly},
        {u"by-content-type", MetaPolicy::ByContentType},
        {u"by-ftp-filename", MetaPolicy::ByFtpFilename},
        {u"all", MetaPolicy::All},
    };
    for (const auto& [name, policy] : names) {
        if (value == name)
            return policy;
    }
    return MetaPolicy::None;
}

// Only an explicit "false" lifts the rule; anything else keeps https targets for https movies.
bool SecureFrom(const QXmlStreamAttributes& attributes)
{
    return attributes.value(QLatin1String("secure"))
               .trimmed()
               .compare(u"false", Qt::CaseInsensitive) != 0;
}

QStringList HeaderNamesFrom(QStringView value)
{
    QStringList names;
    for (const QStringView name : value.split(u',')) {
        if (!name.trimmed().isEmpty())
            names << name.trimmed().toString();
    }
    return names;
}

// One child of the root; elements the policy format does not know are ignored, as the plug-in
// ignored them.
void ReadEntry(const QXmlStreamReader& reader, CrossDomainPolicy& policy)
{
    const QXmlStreamAttributes attributes = reader.attributes();
    const QStringView element = reader.qualifiedName();
    if (element == u"site-control") {
        const QLatin1String name("permitted-cross-domain-policies");
        if (attributes.hasAttribute(name))
            policy.metaPolicy = MetaPolicyFrom(attributes.value(name));
        return;
    }
    // A grant without a domain grants no one.
    const QString domain = attributes.value(QLatin1String("domain")).trimmed().toString();
    if (domain.isEmpty())
        return;
    if (element == u"allow-access-from") {
        policy.accessGrants << AccessGrant{
            domain, attributes.value(QLatin1String("to-ports")).toString(), SecureFrom(attributes)};
    } else if (element == u"allow-http-request-headers-from") {
        policy.headerGrants << HeaderGrant{
            domain, HeaderNamesFrom(attributes.value(QLatin1String("headers"))),
            SecureFrom(attributes)};
    }
}

// Moves to the root element; false when there is none, or when the prologue declares entities:
// a policy file has no use for them, and refusing them keeps any from being resolved.
bool ReadToRoot(QXmlStreamReader& reader)
{
    while (reader.readNext() != QXmlStreamReader::StartElement) {
        if (reader.atEnd())
            return false;
        if (reader.isDTD() && !reader.entityDeclarations().isEmpty())
            return false;
    }
    return true;
}

bool IsIpAddress(const QString& host)
{
    return !QHostAddress(host).isNull();
}

std::optional<quint16> PortNumber(QStringView text)
{
    bool ok = false;
    const uint port = text.trimmed().toUInt(&ok);
    if (!ok || port > 65535)
        return std::nullopt;
    return static_cast<quint16>(port);
}

} // namespace

std::optional<CrossDomainPolicy> ParseCrossDomainPolicy(const QByteArray& document)
{
    const QByteArray body = document.endsWith('\0') ? document.chopped(1) : document;
    if (body.size() > kMaxDocumentSize)
        return std::nullopt;
    QXmlStreamReader reader(body);
    if (!ReadToRoot(reader) || reader.qualifiedName() != u"cross-domain-policy")
        return std::nullopt;
    CrossDomainPolicy policy;
    while (reader.readNextStartElement()) {
        ReadEntry(reader, policy);
        reader.skipCurrentElement();
    }
    // What follows the root must be well-formed too.
    while (!reader.atEnd())
        reader.readNext();
    if (reader.hasError())
        return std::nullopt;
    return policy;
}

bool DomainMatches(const QString& pattern, const QString& host)
{
    if (host.isEmpty() || pattern.isEmpty())
        return false;
    if (pattern == u"*" || pattern.compare(host, Qt::CaseInsensitive) == 0)
        return true;
    // Wildcards name domains; an address is granted only by "*" or by itself.
    if (!pattern.startsWith(u"*.") || IsIpAddress(host))
        return false;
    const QStringView domain = QStringView(pattern).mid(2);
    if (domain.isEmpty())
        return false;
    const qsizetype rest = host.size() - domain.size();
    return host.endsWith(domain, Qt::CaseInsensitive) && (rest == 0 || host.at(rest - 1) == u'.');
}

QList<PortRange> PortRanges(const QString& toPorts)
{
    QList<PortRange> ranges;
    for (const QStringView item : QStringView(toPorts).split(u',')) {
        if (item.trimmed() == u"*") {
            ranges.append({1, 65535});
            continue;
        }
        const qsizetype dash = item.indexOf(u'-');
        const std::optional<quint16> first = PortNumber(dash < 0 ? item : item.left(dash));
        const std::optional<quint16> last = dash < 0 ? first : PortNumber(item.mid(dash + 1));
        if (first && last && *first <= *last && *last > 0)
            ranges.append({std::max<quint16>(*first, 1), *last});
    }
    return ranges;
}

bool PortsAllow(const QString& toPorts, quint16 port)
{
    const QList<PortRange> ranges = PortRanges(toPorts);
    return std::any_of(ranges.begin(), ranges.end(), [port](const PortRange& range) {
        return range.first <= port && port <= range.last;
    });
}

} // namespace flash
