#include "flash/routerequest.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace flash {

namespace {

// Headers a movie never sends: those the client's own request sets, as the browser would, and
// those Flash Player refused to send for a movie (its URLRequestHeader list), which a server
// trusts to come from the browser or the user. Servers read "_" as "-", so the spellings are
// compared with it.
bool IsNeverSent(const QByteArray& name)
{
    static const QList<QByteArray> never = {
        "accept-charset", "accept-encoding", "accept-ranges", "age", "allow", "allowed",
        "authorization", "charge-to", "connect", "connection", "content-length",
        "content-location", "content-range", "cookie", "cookie2", "date", "delete", "etag",
        "expect", "get", "head", "host", "if-modified-since", "keep-alive", "last-modified",
        "location", "max-forwards", "options", "origin", "post", "proxy-authenticate",
        "proxy-authorization", "proxy-connection", "public", "put", "range", "referer",
        "request-range", "retry-after", "server", "te", "trace", "trailer", "transfer-encoding",
        "upgrade", "uri", "user-agent", "vary", "via", "warning", "www-authenticate",
        "x-flash-version",
    };
    const QByteArray lower = name.toLower().replace('_', '-');
    return never.contains(lower) || lower.startsWith("proxy-") || lower.startsWith("sec-");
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
    const QString target = query.queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded);
    if (target.size() > kMaxTargetChars)
        return Refuse(QStringLiteral("a target address over %1 characters").arg(kMaxTargetChars));
    request.target = QUrl(target);
    const QString scheme = request.target.scheme();
    if (!request.target.isValid() || request.target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return Refuse(QStringLiteral("the target is not an http or https address"));
    for (const QString& line :
         query.allQueryItemValues(QStringLiteral("header"), QUrl::FullyDecoded)) {
        const auto header = ParseHeader(line);
        if (!header)
            return Refuse(QStringLiteral("a malformed header"));
        if (IsNeverSent(header->first))
            return Refuse(QStringLiteral("header %1 is never sent by a movie")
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

namespace {

// Reads a head and then a body, as one.
class JoinedBytes : public QIODevice {
public:
    JoinedBytes(const QByteArray& head, const QByteArray& body,
                QList<std::shared_ptr<ShareHold>> holds, QObject* parent)
        : QIODevice(parent), m_head(head), m_body(body), m_holds(std::move(holds))
    {
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }

    qint64 size() const override { return m_head.size() + m_body.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        qint64 done = 0;
        for (const QByteArray* part : {&m_head, &m_body}) {
            const qint64 start = part == &m_head ? 0 : m_head.size();
            const qint64 from = pos() + done - start;
            if (from < 0 || from >= part->size())
                continue;
            const qint64 count = std::min(maxSize - done, part->size() - from);
            memcpy(data + done, part->constData() + from, size_t(count));
            done += count;
        }
        if (pos() + done >= size())
            m_holds.clear();
        return done > 0 || pos() < size() ? done : -1;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray m_head;
    const QByteArray m_body;
    QList<std::shared_ptr<ShareHold>> m_holds;
};

QByteArray EncodeHead(const RouteAnswer& answer)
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
    return encoded + meta;
}

} // namespace

QIODevice* OpenRouteAnswer(const RouteAnswer& answer,
                           QList<std::shared_ptr<ShareHold>> holds, QObject* parent)
{
    return new JoinedBytes(EncodeHead(answer), answer.body, std::move(holds), parent);
}

} // namespace flash
