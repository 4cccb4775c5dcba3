#include "flash/ruffleinjection.h"

#include "flash/scripttext.h"

namespace flash {
namespace {

// Sent by the injected script when the emulator loads, to the warning script.
const QString kWebAssemblyCheck = QStringLiteral("vesk-flash-webassembly-check");

QWebEngineScript DocumentScript(const QString& name, quint32 world, const QString& resource,
                                const QJsonObject& settings)
{
    QWebEngineScript script;
    script.setName(name);
    script.setWorldId(world);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(ScriptText(resource, settings));
    return script;
}

} // namespace

QWebEngineScript RuffleInjectionScript(const QJsonObject& config, const QUrl& base,
                                       const QUrl& loader, const QUrl& route)
{
    const QJsonObject settings = {
        {QStringLiteral("config"), config},
        {QStringLiteral("base"), base.toString()},
        {QStringLiteral("loader"), loader.toString()},
        {QStringLiteral("route"), route.toString()},
        {QStringLiteral("sockets"), route.resolved(QUrl(QStringLiteral("sockets"))).toString()},
        {QStringLiteral("webAssemblyCheck"), kWebAssemblyCheck}};
    return DocumentScript(QStringLiteral("vesk-flash"), QWebEngineScript::MainWorld,
                          QStringLiteral(":/web/flashinjection.js"), settings);
}

QWebEngineScript FlashWarningScript(const QString& voice)
{
    return DocumentScript(QStringLiteral("vesk-flash-warning"), QWebEngineScript::ApplicationWorld,
                          QStringLiteral(":/web/flashwarning.js"),
                          {{QStringLiteral("voice"), voice},
                           {QStringLiteral("webAssemblyCheck"), kWebAssemblyCheck}});
}

} // namespace flash
