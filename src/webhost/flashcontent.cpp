#include "webhost/flashcontent.h"

#include "webhost/cjkfont.h"
#include "webhost/flashendpoint.h"
#include "webhost/flashfiles.h"
#include "webhost/ruffleconfig.h"
#include "webhost/ruffleinjection.h"

#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace {

const QString kLoader = QStringLiteral("/ruffle.js");

std::optional<RuffleFont> ServeCjkFont(ServedFiles& files)
{
    const std::optional<CjkFont> font = SystemCjkFont();
    if (!font)
        return std::nullopt;
    // The base URL is known only once the endpoint listens; keep the path for now.
    return RuffleFont{QUrl(AddFontFile(files, font->file)), font->fullNames};
}

} // namespace

void EnableFlashContent(QWebEngineProfile* profile)
{
    profile->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);

    const QString folder = RuffleFolder();
    ServedFiles files = RuffleFiles(folder);
    if (!files.contains(kLoader)) {
        qWarning("Flash content stays off: no Flash emulator in %s", qPrintable(folder));
        return;
    }
    std::optional<RuffleFont> font = ServeCjkFont(files);
    auto* endpoint = new FlashEndpoint(std::move(files), profile);
    if (!endpoint->Listen()) {
        qWarning("Flash content stays off: no loopback port for its files");
        delete endpoint;
        return;
    }
    const QUrl base = endpoint->BaseUrl();
    if (font)
        font->url = base.resolved(font->url);
    profile->scripts()->insert(
        RuffleInjectionScript(RuffleConfig(base, font), base.resolved(QUrl(kLoader))));
}
