#include "webhost/ruffleinjection.h"

#include <QFile>
#include <QJsonDocument>

namespace webhost {

namespace {

QString InjectionSource()
{
    QFile source(QStringLiteral(":/web/flashinjection.js"));
    if (!source.open(QIODevice::ReadOnly))
        qFatal("missing the Flash injection script resource");
    return QString::fromUtf8(source.readAll());
}

} // namespace

QWebEngineScript RuffleInjectionScript(const QJsonObject& config, const QUrl& base,
                                       const QUrl& loader)
{
    const QJsonObject settings = {{QStringLiteral("config"), config},
                                  {QStringLiteral("base"), base.toString()},
                                  {QStringLiteral("loader"), loader.toString()}};
    QWebEngineScript script;
    script.setName(QStringLiteral("vesk-flash"));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(InjectionSource().replace(
        QStringLiteral("{{settings}}"),
        QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact))));
    return script;
}

} // namespace webhost
