#include "response.h"

Response HtmlResponse(const QByteArray& html, QHttpServerResponder::StatusCode status)
{
    Response response;
    response.status = status;
    response.contentType = "text/html; charset=utf-8";
    response.body = html;
    return response;
}

Response FileResponse(const QByteArray& contentType, const QByteArray& body,
                      QHttpServerResponder::StatusCode status)
{
    Response response;
    response.status = status;
    response.contentType = contentType;
    response.body = body;
    return response;
}

Response RedirectResponse(const QByteArray& location)
{
    Response response = HtmlResponse(QByteArray(), QHttpServerResponder::StatusCode::SeeOther);
    response.extraHeaders.append({"Location", location});
    return response;
}
