#pragma once

#include <QHash>
#include <QString>

#include <memory>

namespace flash {

// How much of one thing (open requests, bytes held, sockets) the frames of all pages may hold.
struct ShareLimits {
    qint64 perOrigin; // what the frames of one origin may hold
    qint64 inAll;     // what all frames may hold together
};

// Shares one bounded thing between the origins of the frames that ask for it, so that no frame
// takes what another needs: each origin holds at most perOrigin, and the origin of the page on
// top (the game) may always take its perOrigin, which the other origins together leave free.
// An iframe of an advert can then exhaust its own share and the rest, never the game's.
class FairShares {
public:
    explicit FairShares(ShareLimits limits) : m_limits(limits) {}

    // The origin whose frame is the top of the page the player sees; "" before there is one.
    void SetTopOrigin(const QString& origin) { m_top = origin; }
    // Whether origin may take amount more; if so it holds it until Give.
    bool Take(const QString& origin, qint64 amount);
    void Give(const QString& origin, qint64 amount);
    qint64 HeldBy(const QString& origin) const { return m_held.value(origin); }
    qint64 HeldInAll() const { return m_inAll; }

private:
    ShareLimits m_limits;
    QString m_top;
    QHash<QString, qint64> m_held;
    qint64 m_inAll = 0;
};

// What one request or socket holds of a FairShares, given back when it goes. It may grow (the
// bytes of an answer as they arrive) while the share allows.
class ShareHold {
public:
    ShareHold(std::shared_ptr<FairShares> shares, QString origin)
        : m_shares(std::move(shares)), m_origin(std::move(origin))
    {
    }
    ~ShareHold() { Release(); }
    ShareHold(const ShareHold&) = delete;
    ShareHold& operator=(const ShareHold&) = delete;

    bool Grow(qint64 amount);
    void Release();
    qint64 Held() const { return m_held; }

private:
    std::shared_ptr<FairShares> m_shares;
    QString m_origin;
    qint64 m_held = 0;
};

} // namespace flash
