// Policy files come from any server a movie reaches: crossdomain.xml over HTTP, and a socket
// policy server's answer, which ends in a NUL.
#include "flash/crossdomainpolicy.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A few hosts and ports to match every grant against, so the matching rules see what the
// parser lets through.
const QStringList kHosts = {QStringLiteral("example.com"), QStringLiteral("a.example.com"),
                            QStringLiteral("127.0.0.1"), QStringLiteral("xn--fsq.example")};
constexpr quint16 kPorts[] = {0, 80, 507, 843, 65535};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray document(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<flash::CrossDomainPolicy> policy =
        flash::ParseCrossDomainPolicy(document);
    if (!policy)
        return 0;
    if (document.size() > 64 * 1024)
        std::abort();
    for (const flash::AccessGrant& grant : policy->accessGrants) {
        for (const QString& host : kHosts) {
            // "*" is the one pattern that matches every host.
            if (grant.domain == u'*' && !flash::DomainMatches(grant.domain, host))
                std::abort();
        }
        for (const quint16 port : kPorts) {
            if (grant.toPorts == u'*' && !flash::PortsAllow(grant.toPorts, port))
                std::abort();
        }
    }
    for (const flash::HeaderGrant& grant : policy->headerGrants) {
        for (const QString& host : kHosts)
            flash::DomainMatches(grant.domain, host);
    }
    return 0;
}
