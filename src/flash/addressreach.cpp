#include "flash/addressreach.h"

#include "flash/addressspace.h"

#include <QHostInfo>

#include <optional>

namespace flash {

namespace {

// The space a host's addresses lie in: for a page the most public of them, for a target the
// most private, so that neither can pass for less than it is.
void ResolveSpace(const QString& host, bool mostPublic, QObject* context,
                  std::function<void(std::optional<AddressSpace>)> then)
{
    const auto pick = [mostPublic](const QList<QHostAddress>& addresses) {
        std::optional<AddressSpace> space;
        for (const QHostAddress& address : addresses) {
            const AddressSpace each = AddressSpaceOf(address);
            if (!space || (mostPublic ? each > *space : each < *space))
                space = each;
        }
        return space;
    };
    const QHostAddress literal(host);
    if (!literal.isNull()) {
        then(pick({literal}));
        return;
    }
    QHostInfo::lookupHost(host, context, [pick, then](const QHostInfo& info) {
        then(info.error() == QHostInfo::NoError ? pick(info.addresses()) : std::nullopt);
    });
}

} // namespace

void CheckReach(const QUrl& pageOrigin, const QUrl& target, QObject* context,
                std::function<void(const QString& refusal)> then)
{
    ResolveSpace(pageOrigin.host(), true, context, [target, context, then](auto page) {
        if (!page) {
            then(QStringLiteral("the page's host does not resolve"));
            return;
        }
        ResolveSpace(target.host(), false, context, [page, then](auto reached) {
            if (!reached)
                then(QStringLiteral("the target's host does not resolve"));
            else if (!MayReach(*page, *reached))
                then(QStringLiteral("a page may not reach an address more private than its own"));
            else
                then({});
        });
    });
}

} // namespace flash
