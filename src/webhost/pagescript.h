#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace webhost {

// Calling a named function of the page's own script with no arguments.

// The script that calls it. The name travels as a string literal, so no name can change
// what the script does.
QString PageFunctionCallScript(const QString& functionName);

struct PageScriptResult {
    bool called = false;         // the function existed and returned
    std::optional<QString> text; // set only when it returned a string
};

// Reads what the call script evaluated to.
PageScriptResult InterpretPageScriptResult(const QVariant& value);

} // namespace webhost
