#include "flash/flashaccessrules.h"

#include <algorithm>

namespace flash {

namespace {

bool IsWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") &&
           !url.host().isEmpty();
}

// In the ASCII form policy files write domains in.
QString HostOf(const QUrl& url)
{
    return url.host(QUrl::EncodeUnicode);
}

bool SameOrigin(const QUrl& a, const QUrl& b)
{
    const auto port = [](const QUrl& url) { return url.port(url.scheme() == u"https" ? 443 : 80); };
    return a.scheme() == b.scheme() && HostOf(a) == HostOf(b) && port(a) == port(b);
}

// Encoded, so that an escaped slash never passes for a folder, and with dot segments resolved
// as the server resolves them, so that "/a/b/../../c" is not inside /a/b/.
QString PathOf(const QUrl& url)
{
    const QString path = url.adjusted(QUrl::NormalizePathSegments).path(QUrl::FullyEncoded);
    return path.isEmpty() ? QStringLiteral("/") : path;
}

QString FolderOf(const QUrl& url)
{
    const QString path = PathOf(url);
    return path.left(path.lastIndexOf(u'/') + 1);
}

bool Covers(const FetchedPolicy& file, const QUrl& target)
{
    return SameOrigin(file.url, target) && PathOf(target).startsWith(FolderOf(file.url));
}

bool MasterLets(MetaPolicy master, const FetchedPolicy& other)
{
    switch (master) {
    case MetaPolicy::All:
        return true;
    case MetaPolicy::ByContentType:
        return other.contentType == "text/x-cross-domain-policy";
    case MetaPolicy::Unspecified:
    case MetaPolicy::None:
    case MetaPolicy::MasterOnly:
    case MetaPolicy::ByFtpFilename:
        break;
    }
    return false;
}

// The policy files whose grants count for target, the master first.
QList<const FetchedPolicy*> PoliciesInForce(const FetchedPolicy& master,
                                            const QList<FetchedPolicy>& others, const QUrl& target)
{
    const MetaPolicy meta = master.policy ? master.policy->metaPolicy : MetaPolicy::Unspecified;
    QList<const FetchedPolicy*> policies;
    if (master.policy)
        policies << &master;
    for (const FetchedPolicy& other : others) {
        if (other.policy && Covers(other, target) && MasterLets(meta, other))
            policies << &other;
    }
    return policies;
}

// A secure grant keeps an https target from movies that came over plain http.
bool SecureRuleLets(bool secure, const QUrl& movie, const QUrl& target)
{
    return !secure || target.scheme() != u"https" || movie.scheme() == u"https";
}

enum class Grant { None, RefusedAsInsecure, Granted };

Grant AccessGrantFor(const CrossDomainPolicy& policy, const QUrl& movie, const QUrl& target)
{
    Grant result = Grant::None;
    for (const AccessGrant& grant : policy.accessGrants) {
        if (!DomainMatches(grant.domain, HostOf(movie)))
            continue;
        if (SecureRuleLets(grant.secure, movie, target))
            return Grant::Granted;
        result = Grant::RefusedAsInsecure;
    }
    return result;
}

bool ListsHeader(const QStringList& names, const QString& header)
{
    return std::any_of(names.begin(), names.end(), [&](const QString& name) {
        return name.endsWith(u'*') ? header.startsWith(name.chopped(1), Qt::CaseInsensitive)
                                   : header.compare(name, Qt::CaseInsensitive) == 0;
    });
}

bool GrantsHeader(const CrossDomainPolicy& policy, const QUrl& movie, const QUrl& target,
                  const QString& header)
{
    return std::any_of(policy.headerGrants.begin(), policy.headerGrants.end(),
                       [&](const HeaderGrant& grant) {
                           return DomainMatches(grant.domain, HostOf(movie)) &&
                                  SecureRuleLets(grant.secure, movie, target) &&
                                  ListsHeader(grant.headers, header);
                       });
}

// The first header that none of the granting policies lets this movie send; empty if none.
QString UngrantedHeader(const QList<const FetchedPolicy*>& granting, const QUrl& movie,
                        const QUrl& target, const QStringList& requestHeaders)
{
    for (const QString& header : requestHeaders) {
        const bool granted =
            std::any_of(granting.begin(), granting.end(), [&](const FetchedPolicy* file) {
                return GrantsHeader(*file->policy, movie, target, header);
            });
        if (!granted)
            return header;
    }
    return {};
}

AccessDecision DecideForMovie(const QUrl& movie, const QUrl& target,
                              const QList<const FetchedPolicy*>& policies,
                              const QStringList& requestHeaders)
{
    QList<const FetchedPolicy*> granting;
    bool refusedAsInsecure = false;
    for (const FetchedPolicy* file : policies) {
        const Grant grant = AccessGrantFor(*file->policy, movie, target);
        if (grant == Grant::Granted)
            granting << file;
        refusedAsInsecure = refusedAsInsecure || grant == Grant::RefusedAsInsecure;
    }
    if (granting.isEmpty()) {
        return {false, refusedAsInsecure ? QStringLiteral("secure policy refuses an http movie")
                                         : QStringLiteral("no policy grants ") + HostOf(movie)};
    }
    const QString header = UngrantedHeader(granting, movie, target, requestHeaders);
    if (!header.isEmpty())
        return {false,
                QStringLiteral("no policy grants header %1 to %2").arg(header, HostOf(movie))};
    return {true, QStringLiteral("granted by ") + granting.first()->url.toString()};
}

QString Endpoint(const QString& host, quint16 port)
{
    const QString bracketed = host.contains(u':') ? u'[' + host + u']' : host;
    return QStringLiteral("%1:%2").arg(bracketed).arg(port);
}

// A grant without to-ports counts only in the policy the target port itself served.
// Whether the grant names the domain of one of the movies.
bool GrantedToAMovie(const AccessGrant& grant, const QList<QUrl>& movieUrls)
{
    return std::any_of(movieUrls.begin(), movieUrls.end(), [&](const QUrl& movie) {
        return DomainMatches(grant.domain, HostOf(movie));
    });
}

bool GrantsSocket(const CrossDomainPolicy& policy, const QList<QUrl>& movieUrls, quint16 port,
                  bool servedByTargetPort)
{
    return std::any_of(
        policy.accessGrants.begin(), policy.accessGrants.end(), [&](const AccessGrant& grant) {
            const bool portLets =
                grant.toPorts.isEmpty() ? servedByTargetPort : PortsAllow(grant.toPorts, port);
            return portLets && GrantedToAMovie(grant, movieUrls);
        });
}

// Each port once: the emulator takes every offered port as an entry of its own.
QList<PortRange> MergedRanges(QList<PortRange> ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const PortRange& a, const PortRange& b) { return a.first < b.first; });
    QList<PortRange> merged;
    for (const PortRange& range : ranges) {
        if (!merged.isEmpty() && int(range.first) <= int(merged.last().last) + 1)
            merged.last().last = std::max(merged.last().last, range.last);
        else
            merged.append(range);
    }
    return merged;
}

} // namespace

AccessDecision DecideDataAccess(const QList<QUrl>& movieUrls, const QUrl& target,
                                const FetchedPolicy& master, const QList<FetchedPolicy>& others,
                                const QStringList& requestHeaders)
{
    if (!IsWebAddress(target))
        return {false, QStringLiteral("not an http or https address")};
    for (const QUrl& movie : movieUrls) {
        if (SameOrigin(movie, target))
            return {true, QStringLiteral("same host as the movie")};
    }
    if (master.policy && master.policy->metaPolicy == MetaPolicy::None)
        return {false, QStringLiteral("meta-policy none in ") + master.url.toString()};
    const QList<const FetchedPolicy*> policies = PoliciesInForce(master, others, target);
    QStringList refusals;
    for (const QUrl& movie : movieUrls) {
        const AccessDecision decision = DecideForMovie(movie, target, policies, requestHeaders);
        if (decision.allowed)
            return decision;
        refusals << decision.rule;
    }
    refusals.removeDuplicates();
    return {false, refusals.isEmpty() ? QStringLiteral("no movie") : refusals.join(u"; ")};
}

QList<QUrl> PolicyFilesFor(const QUrl& target)
{
    if (!IsWebAddress(target))
        return {};
    const QUrl origin = target.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath |
                                        QUrl::RemoveQuery | QUrl::RemoveFragment);
    const auto at = [&origin](QStringView folder) {
        QUrl file = origin;
        file.setPath(folder.toString() + QStringLiteral("crossdomain.xml"), QUrl::TolerantMode);
        return file;
    };
    QList<QUrl> files = {at(u"/")};
    // One pass over the folder's path, stopping at the bound: an address may be megabytes.
    const QString folder = FolderOf(target);
    for (qsizetype end = folder.indexOf(u'/', 1);
         end > 0 && files.size() <= kPolicyFolders; end = folder.indexOf(u'/', end + 1))
        files << at(QStringView(folder).left(end + 1));
    return files;
}

AccessDecision DecideSocketAccess(const QList<QUrl>& movieUrls, const QString& host, quint16 port,
                                  const std::optional<CrossDomainPolicy>& masterPolicy,
                                  const std::optional<CrossDomainPolicy>& targetPortPolicy)
{
    const QString master = Endpoint(host, 843);
    const MetaPolicy meta = masterPolicy ? masterPolicy->metaPolicy : MetaPolicy::Unspecified;
    if (meta == MetaPolicy::None)
        return {false, QStringLiteral("meta-policy none on ") + master};
    if (masterPolicy && GrantsSocket(*masterPolicy, movieUrls, port, false))
        return {true, QStringLiteral("granted by the socket policy on ") + master};
    if (meta == MetaPolicy::MasterOnly)
        return {false, QStringLiteral("meta-policy master-only on %1 grants no port %2")
                           .arg(master)
                           .arg(port)};
    if (targetPortPolicy && GrantsSocket(*targetPortPolicy, movieUrls, port, true))
        return {true, QStringLiteral("granted by the socket policy on ") + Endpoint(host, port)};
    return {false, QStringLiteral("no socket policy grants ") + Endpoint(host, port)};
}

QList<PortRange> OfferablePorts(const std::optional<CrossDomainPolicy>& masterPolicy,
                                const QList<QUrl>& movieUrls)
{
    if (!masterPolicy)
        return {{1, 65535}};
    if (masterPolicy->metaPolicy == MetaPolicy::None)
        return {};
    QList<PortRange> ranges;
    for (const AccessGrant& grant : masterPolicy->accessGrants) {
        if (GrantedToAMovie(grant, movieUrls))
            ranges += PortRanges(grant.toPorts);
    }
    return MergedRanges(ranges);
}

} // namespace flash
