#include "flash/routerequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtEndian>

namespace flash {

namespace {

// Headers the client's own request sets, as the browser would: a movie does not choose them.
bool IsClientsOwnHeader(const QByteArray& name)
{
    static const QList<QByteArray> own = {
        "accept-encoding",  "connection",
        "content-length",   "cookie",
        "cookie2",          "host",
        "keep-alive",       "origin",
        "referer",          "te",
        "trailer",          "transfer-encoding",
        "upgrade",          "proxy-authorization",
        "proxy-connection",
    };
    const QByteArray lower = name.toLower();
    return own.contains(lower) || lower.startsWith("proxy-") || lower.startsWith("sec-");
}

bool IsToken(const QByteArray& name)
{
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || QByteArrayView("!#$%&'*+-.^_`|~").contains(c);
        if (!ok)
            return false;
    }
    return true;
}

std::optional<QPair<QByteArray, QByteArray>> ParseHeader(const QString& line)
{
    const QByteArray bytes = line.toUtf8();
    const qsizetype colon = bytes.indexOf(':');
    if (colon <= 0)
        return std::nullopt;
    const QByteArray name = bytes.left(colon).trimmed();
    const QByteArray value = bytes.mid(colon + 1).trimmed();
    if (!IsToken(name) || value.contains('\r') || value.contains('\n') || value.contains('\0'))
        return std::nullopt;
    return qMakePair(name, value);
}

RouteParse Refuse(const QString& error)
{
    return {std::nullopt, error};
}

} // namespace

RouteParse ParseRouteRequest(const QUrl& address)
{
    if (address.scheme() != QLatin1String(kNetScheme) || address.path() != QLatin1String("/fetch"))
        return Refuse(QStringLiteral("not a request of the route"));
    const QUrlQuery query(address);
    RouteRequest request;
    request.method = query.queryItemValue(QStringLiteral("method")).toLatin1();
    if (request.method != "GET" && request.method != "POST")
        return Refuse(QStringLiteral("method %1 is neither GET nor POST")
                          .arg(QString::fromLatin1(request.method)));
    request.target = QUrl(query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded));
    const QString scheme = request.target.scheme();
    if (!request.target.isValid() || request.target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Refuse(QStringLiteral("the target is not an http or https address"));
    for (const QString& line :
         query.allQueryItemValues(QStringLiteral("header"), QUrl::FullyDecoded)) {
        const auto header = ParseHeader(line);
        if (!header)
            return Refuse(QStringLiteral("a malformed header"));
        if (IsClientsOwnHeader(header->first))
            return Refuse(QStringLiteral("header %1 is the client's to set")
                              .arg(QString::fromLatin1(header->first)));
        request.headers.append(*header);
    }
    const QByteArray body = query.queryItemValue(QStringLiteral("body")).toLatin1();
    const auto decoded = QByteArray::fromBase64Encoding(
        body, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return Refuse(QStringLiteral("a malformed body"));
    if (decoded.decoded.size() > kMaxRequestBody)
        return Refuse(QStringLiteral("a body over %1 bytes").arg(kMaxRequestBody));
    if (request.method == "GET" && !decoded.decoded.isEmpty())
        return Refuse(QStringLiteral("a GET with a body"));
    request.body = decoded.decoded;
    return {request, {}};
}

QUrl RouteAddress()
{
    return QUrl(QStringLiteral("%1:/fetch").arg(QLatin1String(kNetScheme)));
}

QByteArray EncodeRouteAnswer(const RouteAnswer& answer)
{
    QJsonArray headers;
    for (const auto& [name, value] : answer.headers)
        headers.append(QJsonArray{QString::fromLatin1(name), QString::fromLatin1(value)});
    const QByteArray meta =
        QJsonDocument(
            QJsonObject{{QStringLiteral("status"), answer.status},
                        {QStringLiteral("statusText"), QString::fromLatin1(answer.statusText)},
                        {QStringLiteral("url"), answer.url.toString()},
                        {QStringLiteral("headers"), headers}})
            .toJson(QJsonDocument::Compact);
    QByteArray encoded(4, '\0');
    qToBigEndian(quint32(meta.size()), encoded.data());
    return encoded + meta + answer.body;
}

} // namespace flash
