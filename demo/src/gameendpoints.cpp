#include "gameendpoints.h"

#include "requestlog.h"
#include "session.h"

#include <QCryptographicHash>
#include <QHttpServerRequest>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <array>
#include <optional>

namespace {

const QByteArray PlayerCookie = "demo_game";

// The score of a form that holds nothing else; up to nine digits, so it fits an int.
std::optional<int> FormScore(const QHttpServerRequest& request)
{
    static const QRegularExpression digits(R"(^[0-9]{1,9}$)");
    const auto fields = FormFields(request).queryItems(QUrl::FullyDecoded);
    if (fields.size() != 1 || fields.first().first != "score" ||
        !digits.match(fields.first().second).hasMatch())
        return std::nullopt;
    return fields.first().second.toInt();
}

QByteArray NewPlayerToken()
{
    std::array<quint32, 4> words;
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    return QByteArray(reinterpret_cast<const char*>(words.data()), sizeof words).toHex();
}

} // namespace

GameEndpoints::GameEndpoints(RequestLog& log) : m_log(log) {}

Response GameEndpoints::TakeScore(const QHttpServerRequest& request)
{
    using Status = QHttpServerResponder::StatusCode;
    if (request.method() != QHttpServerRequest::Method::Post)
        return Reject("SCORE", "not a POST", Status::MethodNotAllowed);
    const std::optional<int> score = FormScore(request);
    if (!score)
        return Reject("SCORE", "not a form of score=N", Status::BadRequest);

    const QByteArray cookie = CookieValue(request, PlayerCookie);
    m_log.Write("SCORE " + QString::number(*score) +
                " cookie=" + QString::fromLatin1(cookie.isEmpty() ? "none" : cookie));
    const QByteArray player = cookie.isEmpty() ? NewPlayerToken() : cookie;
    const ScoreBoard::Standing standing = m_scores.Add(player, *score);
    Response response =
        FileResponse("text/plain", "ok=1&best=" + QByteArray::number(standing.best) +
                                       "&count=" + QByteArray::number(standing.count));
    if (cookie.isEmpty())
        response.extraHeaders.append(
            {"Set-Cookie", PlayerCookie + '=' + player + "; Max-Age=2592000; Path=/game"});
    return response;
}

Response GameEndpoints::Echo(const QHttpServerRequest& request)
{
    if (request.method() != QHttpServerRequest::Method::Post)
        return Reject("ECHO", "not a POST", QHttpServerResponder::StatusCode::MethodNotAllowed);
    const QByteArray body = request.body();
    m_log.Write(
        "ECHO " + QString::number(body.size()) + ' ' +
        QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha1).toHex()));
    return FileResponse("application/octet-stream", body);
}

Response GameEndpoints::Reject(const QByteArray& what, const QByteArray& why,
                               QHttpServerResponder::StatusCode status)
{
    m_log.Write(QString::fromLatin1(what + " rejected: " + why));
    Response response = FileResponse("text/plain", why, status);
    if (status == QHttpServerResponder::StatusCode::MethodNotAllowed)
        response.extraHeaders.append({QByteArray("Allow"), QByteArray("POST")});
    return response;
}

Response CrossDomainPolicy()
{
    return FileResponse("text/x-cross-domain-policy",
                        R"(<?xml version="1.0"?><cross-domain-policy>)"
                        R"(<site-control permitted-cross-domain-policies="master-only"/>)"
                        R"(<allow-access-from domain="localhost"/></cross-domain-policy>)");
}
