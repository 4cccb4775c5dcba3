#include "webhost/flashcontent.h"

#include "webhost/cjkfont.h"
#include "webhost/flashfiles.h"
#include "webhost/flashscheme.h"
#include "webhost/ruffleconfig.h"
#include "webhost/ruffleinjection.h"
#include "webhost/webhostlog.h"

#include <QWebEngineProfile>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace webhost {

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
        qCWarning(lcWebHost, "Flash content stays off: no Flash emulator in %s",
                  qPrintable(folder));
        return;
    }
    const QUrl base = webhost::FlashSchemeBase();
    const std::optional<RuffleFont> font = ServeCjkFont(files, base);
    profile->installUrlSchemeHandler(kFlashScheme,
                                     new FlashSchemeHandler(std::move(files), profile));
    profile->scripts()->insert(
        RuffleInjectionScript(RuffleConfig(base, font), base, base.resolved(QUrl(kLoader))));
}

} // namespace webhost
