#include "flash/pinnedrequest.h"

namespace flash {

namespace {

QByteArray HostHeader(const QUrl& url)
{
    const int defaultPort = url.scheme() == u"https" ? 443 : 80;
    QString host = url.host(QUrl::EncodeUnicode);
    if (host.contains(u':'))
        host = u'[' + host + u']';
    if (url.port(defaultPort) != defaultPort)
        host += u':' + QString::number(url.port());
    return host.toLatin1();
}

} // namespace

QNetworkRequest PinnedRequest(const QUrl& url, const QHostAddress& address)
{
    QUrl atAddress = url.adjusted(QUrl::RemoveUserInfo | QUrl::RemoveFragment);
    QHostAddress plain = address;
    plain.setScopeId({});
    atAddress.setHost(plain.toString());
    QNetworkRequest request(atAddress);
    request.setRawHeader("Host", HostHeader(url));
    request.setPeerVerifyName(url.host(QUrl::EncodeUnicode));
    // A stream of the second protocol names its server by the address, not by Host.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    return request;
}

} // namespace flash
