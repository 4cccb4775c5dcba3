#include "flash/scripttext.h"

#include "base/resourcetext.h"

#include <QJsonDocument>

namespace flash {

QString ScriptText(const QString& resource, const QJsonObject& settings)
{
    return base::ResourceText(resource).replace(
        QStringLiteral("{{settings}}"),
        QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact)));
}

} // namespace flash
