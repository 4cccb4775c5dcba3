#include "webhost/pagescript.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace webhost {

QString PageFunctionCallScript(const QString& functionName)
{
    // A one-element JSON array is a valid script expression; its element is the name.
    const QString nameList =
        QString::fromUtf8(QJsonDocument(QJsonArray{functionName}).toJson(QJsonDocument::Compact));
    return QStringLiteral("(function (name) {"
                          "  var fn = window[name];"
                          "  if (typeof fn !== 'function') return { called: false };"
                          "  try {"
                          "    var result = fn.call(window);"
                          "    return typeof result === 'string' ? { called: true, text: result }"
                          "                                      : { called: true };"
                          "  } catch (e) { return { called: false }; }"
                          "})(%1[0])")
        .arg(nameList);
}

PageScriptResult InterpretPageScriptResult(const QVariant& value)
{
    const QVariantMap map = value.toMap();
    PageScriptResult result;
    result.called = map.value(QStringLiteral("called")).toBool();
    const QVariant text = map.value(QStringLiteral("text"));
    if (result.called && text.typeId() == QMetaType::QString)
        result.text = text.toString();
    return result;
}

} // namespace webhost
