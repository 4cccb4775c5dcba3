#include "webhost/windowopenscript.h"

namespace webhost {

namespace {

// A window the client does not keep has a top of its own, or none once it is gone.
const char kSource[] = R"js((function () {
    'use strict';
    var open = window.open;
    window.open = function () {
        var opened = open.apply(window, arguments);
        return opened && opened.top === window.top ? opened : null;
    };
})();
)js";

} // namespace

QWebEngineScript WindowOpenScript()
{
    QWebEngineScript script;
    script.setName(QStringLiteral("vesk-window-open"));
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setRunsOnSubFrames(true);
    script.setSourceCode(QString::fromUtf8(kSource));
    return script;
}

} // namespace webhost
