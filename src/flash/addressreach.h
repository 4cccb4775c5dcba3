#pragma once

#include <QString>
#include <QUrl>

#include <functional>

class QObject;

namespace flash {

// Whether a page may reach target by the addresses their hosts resolve to (MayReach): then is
// called with an empty text when it may, else with the reason. It runs after the lookups, with
// context alive.
void CheckReach(const QUrl& pageOrigin, const QUrl& target, QObject* context,
                std::function<void(const QString& refusal)> then);

} // namespace flash
