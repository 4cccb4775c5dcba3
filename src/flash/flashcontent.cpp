#include "flash/flashcontent.h"

#include "flash/cjkfont.h"
#include "flash/flashfiles.h"
#include "flash/flashlog.h"
#include "flash/flashscheme.h"
#include "flash/netscheme.h"
#include "flash/networkroute.h"
#include "flash/ruffleconfig.h"
#include "flash/ruffleinjection.h"
#include "flash/socketbridge.h"
#include "flash/toppagewatch.h"

#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace flash {

namespace {

const QString kLoader = QStringLiteral("/ruffle.js");

std::optional<RuffleFont> ServeCjkFont(ServedFiles& files, const QUrl& base)
{
    const std::optional<CjkFont> font = SystemCjkFont();
    if (!font)
        return std::nullopt;
    const QString path = AddFontFile(files, font->file);
    return RuffleFont{base.resolved(QUrl(path)), font->fullNames};
}

} // namespace

void EnableFlashContent(QWebEngineProfile* profile)
{
    profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    const QString folder = RuffleFolder();
    ServedFiles files = RuffleFiles(folder);
    if (!files.contains(kLoader)) {
        qCWarning(lcFlash, "Flash content stays off: no Flash emulator in %s", qPrintable(folder));
        return;
    }
    const QUrl base = flash::FlashSchemeBase();
    const std::optional<RuffleFont> font = ServeCjkFont(files, base);
    profile->installUrlSchemeHandler(kFlashScheme,
                                     new FlashSchemeHandler(std::move(files), profile));
    auto* route = new NetworkRoute(profile, profile);
    auto* sockets = new SocketBridge(*route, profile);
    profile->setUrlRequestInterceptor(new TopPageWatch(*route, profile));
    profile->installUrlSchemeHandler(kNetScheme, new NetSchemeHandler(*route, *sockets, profile));
    profile->scripts()->insert(RuffleInjectionScript(RuffleConfig(base, font), base,
                                                     base.resolved(QUrl(kLoader)), RouteAddress()));
}

} // namespace flash
