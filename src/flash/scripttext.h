#pragma once

#include <QJsonObject>
#include <QString>

namespace flash {

// The text of a script resource whose "{{settings}}" becomes the settings as JSON.
QString ScriptText(const QString& resource, const QJsonObject& settings);

} // namespace flash
