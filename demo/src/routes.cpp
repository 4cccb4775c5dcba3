#include "routes.h"

#include "csppage.h"
#include "flashgame.h"
#include "gameendpoints.h"
#include "gamepage.h"
#include "landingpage.h"
#include "popuppages.h"
#include "probepages.h"
#include "resourcefile.h"
#include "session.h"
#include "sitepages.h"
#include "swfobjectpages.h"

#include <QHttpServerRequest>

namespace {

constexpr qsizetype MaxAccountLength = 32;
const QByteArray LandingPath = "/lander/wex";

// A file compiled into the binary, always the same.
Handler ServeResource(const QString& path, const QByteArray& contentType)
{
    return [=](const QHttpServerRequest&) { return FileResponse(contentType, ResourceFile(path)); };
}

// What a page reports arrives as the query of a request; the request log is where a test
// reads it, so the answer is empty.
Response TakeReport(const QHttpServerRequest&)
{
    return FileResponse("text/plain", {});
}

Response ServeLanding(const QHttpServerRequest& request)
{
    const LoginError error = request.query().queryItemValue("error") == "account"
                                 ? LoginError::BadAccount
                                 : LoginError::None;
    return HtmlResponse(LandingPage(LoggedInPlayer(request), error));
}

// Any password is accepted: the demo only needs a name to greet.
Response HandleLogin(const QHttpServerRequest& request)
{
    const QString account =
        FormFields(request).queryItemValue("account", QUrl::FullyDecoded).trimmed();
    if (account.isEmpty() || account.size() > MaxAccountLength)
        return RedirectResponse(LandingPath + "?error=account");
    Response response = RedirectResponse(LandingPath);
    response.extraHeaders.append({"Set-Cookie", LoginCookie(account)});
    return response;
}

// A one-click login for trying the platform out.
Response HandleGuestLogin(const QHttpServerRequest&)
{
    Response response = RedirectResponse(LandingPath);
    response.extraHeaders.append({"Set-Cookie", LoginCookie(QStringLiteral("游客"))});
    return response;
}

Response HandleLogout(const QHttpServerRequest&)
{
    Response response = RedirectResponse(LandingPath);
    response.extraHeaders.append({"Set-Cookie", LogoutCookie()});
    return response;
}

} // namespace

RouteTable PlatformRoutes(const HostPorts& ports, GameEndpoints& game, const QString& configOrigin)
{
    const GameMovie online = OnlineGameMovie(ports, configOrigin);
    const GameMovie offline = ResourceGameMovie(ports);
    return {
        {"/", [](const auto&) { return HtmlResponse(HomePage()); }},
        {LandingPath, ServeLanding},
        {"/lander/login", HandleLogin},
        {"/lander/guest", HandleGuestLogin},
        {"/lander/logout", HandleLogout},
        {"/lander/greeted", TakeReport},
        {"/game.php",
         [online](const auto& request) {
             return HtmlResponse(GamePage(request.query(), LoggedInPlayer(request), online));
         }},
        {"/pay/",
         [](const auto& request) {
             return HtmlResponse(RechargePage(request.query(), LoggedInPlayer(request)));
         }},
        {"/services/gamekf", [](const auto&) { return HtmlResponse(CustomerServicePage()); }},
        {"/forum.php", [](const auto&) { return HtmlResponse(ForumPage()); }},
        {"/flash/orvane.swf", [](const auto&) { return GameMovieFile(); }},
        {"/flash/stage", [](const auto&) { return HtmlResponse(FlashStagePage()); }},
        {"/flash/online", [online](const auto&) { return HtmlResponse(FlashOnlinePage(online)); }},
        {"/flash/framed",
         [](const auto&) { return HtmlResponse(FlashFramedPage("/flash/stage")); }},
        {"/flash/online-framed",
         [](const auto&) { return HtmlResponse(FlashFramedPage("/flash/online")); }},
        {"/flash/saves", [offline](const auto&) { return HtmlResponse(FlashSavesPage(offline)); }},
        {"/flash/saves/report", TakeReport},
        {"/flash/report", TakeReport},
        {"/flash/swfobject",
         [](const auto& request) { return HtmlResponse(SwfObjectPage(request.query())); }},
        {"/flash/swfobject-framed",
         [](const auto& request) { return HtmlResponse(SwfObjectFramedPage(request.url())); }},
        {"/flash/plugincheck", [](const auto&) { return HtmlResponse(PluginCheckPage()); }},
        {"/flash/csp", [](const auto& request) { return CspPage(request.query()); }},
        {"/flash/rate", [](const auto&) { return HtmlResponse(RatePage()); }},
        {"/dialogs", [](const auto&) { return HtmlResponse(DialogsPage()); }},
        {"/dialogs/game.php", [](const auto&) { return HtmlResponse(DialogsPage()); }},
        {"/newwindows", [](const auto&) { return HtmlResponse(NewWindowsPage()); }},
        {"/zoom/report.js", ServeResource(":/pages/zoom_report.js", "text/javascript")},
        {"/zoom/report", TakeReport},
        {"/vendor/swfobject.js", ServeResource(":/vendor/swfobject.js", "text/javascript")},
        {"/vendor/video-js.swf", ServeResource(":/vendor/video-js.swf", FlashType)},
        {"/crossdomain.xml", [](const auto&) { return CrossDomainPolicy(); }},
        {"/game/score", [&game](const auto& request) { return game.TakeScore(request); }},
        {"/game/echo", [&game](const auto& request) { return game.Echo(request); }},
    };
}
