/*
 * Fills one page template and sends it with a policy either in a header or in the page itself, as
 * the query asks.
 */
#include "csppage.h"

#include "pagetemplate.h"

namespace {

const QByteArray Nonce = "b3J2YW5lZGVtbw";
// Built from Nonce, which must be defined above it, so that policy and page agree on the value.
const QByteArray WasmPolicy = "script-src 'self' 'nonce-" + Nonce +
                              "' 'wasm-unsafe-eval'; connect-src 'self'; object-src 'self'";
const QByteArray StrictPolicy = "script-src 'self'; connect-src 'self'; object-src 'self'";

QByteArray Page(const QString& policyMeta)
{
    return FillTemplate("flash_csp.html",
                        {{"policy_meta", policyMeta}, {"nonce", QString::fromLatin1(Nonce)}})
        .toUtf8();
}

} // namespace

Response CspPage(const QUrlQuery& query)
{
    const QString choice = query.queryItemValue("policy");
    if (choice == "meta") {
        return HtmlResponse(Page("<meta http-equiv=\"Content-Security-Policy\" content=\"" +
                                 QString::fromLatin1(WasmPolicy) + "\">"));
    }
    // The policy element stays empty here; an unknown choice gets the same header as none.
    Response response = HtmlResponse(Page({}));
    response.extraHeaders.append(
        {"Content-Security-Policy", choice == "strict" ? StrictPolicy : WasmPolicy});
    return response;
}
