#include "webhost/ruffleinjection.h"

#include <QJsonDocument>

namespace {

// At document creation there is no document.documentElement yet; the observer waits for
// the parser to insert it, which comes well before DOMContentLoaded, so the loader starts
// early and still finds every Flash element the page adds later.
const char* const kSource = R"((function () {
    'use strict';
    var settings = %1;
    var player = window.RufflePlayer = window.RufflePlayer || {};
    player.config = settings.config;
    function addLoader() {
        var script = document.createElement('script');
        script.src = settings.loader;
        document.documentElement.appendChild(script);
    }
    if (document.documentElement) {
        addLoader();
        return;
    }
    new MutationObserver(function (changes, observer) {
        if (!document.documentElement)
            return;
        observer.disconnect();
        addLoader();
    }).observe(document, {childList: true});
})();)";

} // namespace

QWebEngineScript RuffleInjectionScript(const QJsonObject& config, const QUrl& loader)
{
    const QJsonObject settings = {{QStringLiteral("config"), config},
                                  {QStringLiteral("loader"), loader.toString()}};
    QWebEngineScript script;
    script.setName(QStringLiteral("vesk-flash"));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromLatin1(kSource).arg(
        QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact))));
    return script;
}
