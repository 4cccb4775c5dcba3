// The route's addresses come from the page's script world, which a page can reach.
#include "flash/routerequest.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Turns the input bytes into a URL, hands it to the route parser and aborts when the result breaks
// a rule: a refusal without a text, or an accepted request whose method, target, body or headers
// are out of bounds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An empty or malformed address is passed on too, so the parser has to cope with an invalid
    // QUrl.
    const QUrl address(QString::fromUtf8(reinterpret_cast<const char*>(data),
                                         static_cast<qsizetype>(size)));
    const flash::RouteParse parse = flash::ParseRouteRequest(address);
    if (!parse.request) {
        // Every refusal says why, for the log.
        if (parse.error.isEmpty())
            std::abort();
        return 0;
    }
    const flash::RouteRequest& request = *parse.request;
    const QString scheme = request.target.scheme();
    if ((request.method != "GET" && request.method != "POST") || !request.target.isValid() ||
        request.target.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        request.body.size() > flash::kMaxRequestBody ||
        (request.method == "GET" && !request.body.isEmpty()))
        std::abort();
    for (const auto& [name, value] : request.headers) {
        // Header names ignore case, so "Cookie" and "SEC-Fetch-Mode" must be caught as well.
        const QByteArray lower = name.toLower();
        if (name.isEmpty() || value.contains('\r') || value.contains('\n') ||
            value.contains('\0') || lower == "cookie" || lower == "host" ||
            lower.startsWith("sec-"))
            std::abort();
    }
    return 0;
}
