#include "flash/ruffleinjection.h"

#include "base/resourcetext.h"

#include <QJsonDocument>

namespace flash {

QWebEngineScript RuffleInjectionScript(const QJsonObject& config, const QUrl& base,
                                       const QUrl& loader, const QUrl& route)
{
    const QJsonObject settings = {
        {QStringLiteral("config"), config},
        {QStringLiteral("base"), base.toString()},
        {QStringLiteral("loader"), loader.toString()},
        {QStringLiteral("route"), route.toString()},
        {QStringLiteral("sockets"), route.resolved(QUrl(QStringLiteral("sockets"))).toString()}};
    QWebEngineScript script;
    script.setName(QStringLiteral("vesk-flash"));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(
        base::ResourceText(QStringLiteral(":/web/flashinjection.js"))
            .replace(QStringLiteral("{{settings}}"),
                     QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact))));
    return script;
}

} // namespace flash
