#include "session.h"

#include <QHttpServerRequest>
#include <QUrl>

namespace {

const QByteArray CookieName = "demo_user";
constexpr int TenYearsInSeconds = 10 * 365 * 24 * 60 * 60;

} // namespace

QByteArray CookieValue(const QHttpServerRequest& request, const QByteArray& name)
{
    for (const QByteArray& pair : request.value("Cookie").split(';')) {
        const qsizetype equals = pair.indexOf('=');
        if (equals > 0 && pair.left(equals).trimmed() == name)
            return pair.mid(equals + 1).trimmed();
    }
    return QByteArray();
}

QUrlQuery FormFields(const QHttpServerRequest& request)
{
    QByteArray encoded = request.method() == QHttpServerRequest::Method::Post
                             ? request.body()
                             : request.url().query(QUrl::FullyEncoded).toUtf8();
    // Form encoding writes a space as '+'; QUrlQuery only knows %20.
    encoded.replace('+', "%20");
    return QUrlQuery(QString::fromUtf8(encoded));
}

QString LoggedInPlayer(const QHttpServerRequest& request)
{
    return QUrl::fromPercentEncoding(CookieValue(request, CookieName));
}

QByteArray LoginCookie(const QString& player)
{
    return CookieName + '=' + QUrl::toPercentEncoding(player) +
           "; Max-Age=" + QByteArray::number(TenYearsInSeconds) + "; Path=/; SameSite=Lax";
}

QByteArray LogoutCookie()
{
    return CookieName + "=; Max-Age=0; Path=/; SameSite=Lax";
}
