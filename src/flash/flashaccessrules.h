#pragma once

// Flash Player's network rules: which movie may read which address, and open which socket,
// given the policy files the network code fetched. Pure decisions, each with the rule that
// made it, so the log can say why a game's request failed.

#include "flash/crossdomainpolicy.h"

#include <QUrl>

namespace flash {

// The answer to one question, with the rule that decided it in a few English words for the
// log ("same host as the movie", "granted by http://h/crossdomain.xml", "no policy grants
// localhost", "meta-policy none", "secure policy refuses an http movie", ...).
struct AccessDecision {
    bool allowed = false;
    QString rule;
};

// A policy file as the client fetched it.
struct FetchedPolicy {
    QUrl url;                                // where it was read from
    QByteArray contentType;                  // as served, parameters stripped, lower case
    std::optional<CrossDomainPolicy> policy; // nothing: missing, failed or unparsable
};

// Whether a movie loaded from one of movieUrls may read target (an http/https URL; any other
// is refused).
//  - allowed when target has the same scheme, host and port as one of the movies;
//  - else the master policy (target's origin + "/crossdomain.xml") decides: its meta-policy
//    None refuses everything (its own grants included); an allow-access-from whose domain
//    matches a movie's host grants, but a grant with secure=true on an https target does not
//    grant an http movie;
//  - other policy files (those in `others`: a folder's crossdomain.xml, or one a movie named
//    by loadPolicyFile) count only for targets of their own origin whose path lies in the
//    policy file's folder or below, and only when the master's meta-policy lets them: All;
//    ByContentType when served as text/x-cross-domain-policy; Unspecified, MasterOnly and
//    ByFtpFilename (an FTP rule) never. A missing master means Unspecified (Flash Player 10's
//    default, master-only).
//  - requestHeaders: names of headers the request sets beyond the simple ones (Content-Type
//    is simple): each needs an allow-http-request-headers-from of a policy that granted
//    access, matching the movie's host, listing it (or "*", or a "prefix*"), with the same
//    secure rule; requests to a movie's own origin may send any header.
AccessDecision DecideDataAccess(const QList<QUrl>& movieUrls, const QUrl& target,
                                const FetchedPolicy& master, const QList<FetchedPolicy>& others,
                                const QStringList& requestHeaders);

// How deep below the root a folder's policy file is still read.
inline constexpr qsizetype kPolicyFolders = 4;

// Which policy files may matter for target, in the order to read them: the master first, then
// the crossdomain.xml of the folders on target's path from the root down, at most
// kPolicyFolders of them (the files a movie could name with loadPolicyFile, as far down as
// sites keep them; the emulator does not pass a movie's own choice on).
QList<QUrl> PolicyFilesFor(const QUrl& target);

// Whether a movie loaded from one of movieUrls may open a TCP socket to host:port.
// masterPolicy is what port 843 of host answered, targetPortPolicy what host:port itself
// answered to <policy-file-request/> (either may be nothing). The 843 policy's meta-policy None
// refuses everything, its own grants included, as for data; otherwise the 843 policy decides
// when it grants; its meta-policy MasterOnly keeps the target port's policy from counting;
// otherwise the target port's policy may grant. A grant needs a matching domain and a
// to-ports that lets port through (a target-port policy without to-ports grants its own port).
AccessDecision DecideSocketAccess(const QList<QUrl>& movieUrls, const QString& host, quint16 port,
                                  const std::optional<CrossDomainPolicy>& masterPolicy,
                                  const std::optional<CrossDomainPolicy>& targetPortPolicy);

// The ports to offer a movie of movieUrls on a host whose port 843 answered masterPolicy, as
// sorted ranges that do not overlap. Without a master policy, every port: only the target
// port's own policy, read when the movie connects, can tell. With one, the ports it grants
// (none under the meta-policy None): a site that keeps a master policy names its game's ports
// there, and each offered port costs every movie start.
QList<PortRange> OfferablePorts(const std::optional<CrossDomainPolicy>& masterPolicy,
                                const QList<QUrl>& movieUrls);

} // namespace flash
