#include "flash/emulatorwarmup.h"

#include "flash/flashfiles.h"
#include "flash/flashscheme.h"
#include "flash/scripttext.h"

#include <QJsonArray>
#include <QJsonObject>

namespace flash {

QString EmulatorWarmupScript(const QString& voice)
{
    const QUrl base = FlashSchemeBase();
    QJsonArray modules;
    const ServedFiles files = RuffleFiles(RuffleFolder());
    for (auto file = files.cbegin(); file != files.cend(); ++file) {
        if (file.key().endsWith(QLatin1String(".wasm")))
            modules.append(base.resolved(QUrl(file.key())).toString());
    }
    if (modules.isEmpty())
        return {};
    return ScriptText(QStringLiteral(":/web/emulatorwarmup.js"),
                      {{QStringLiteral("modules"), modules}, {QStringLiteral("voice"), voice}});
}

} // namespace flash
