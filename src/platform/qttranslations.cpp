/*
 * Loads one Qt catalogue after another from Qt's own translations folder and installs each into
 * the application, which must therefore exist already. Names that fail are gathered and reported
 * in a single warning.
 */
#include "platform/qttranslations.h"

#include "platform/platformlog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace platform {

namespace {

// The widgets' texts, and the browser engine's own menus.
const char* const kCatalogues[] = {"qtbase", "qtwebengine"};
const char* const kLanguage = "zh_CN";

} // namespace

QtTranslations::QtTranslations(QObject* parent) : QObject(parent)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QStringList missing;
    for (const char* catalogue : kCatalogues) {
        // Owned by this object, so the translator is deleted with it, and QTranslator then removes
        // itself from the application.
        auto* translator = new QTranslator(this);
        // Gives "qtbase_zh_CN" for the first catalogue.
        const QString name = QLatin1String(catalogue) + u'_' + QLatin1String(kLanguage);
        if (translator->load(name, folder) && QCoreApplication::installTranslator(translator))
            continue;
        missing << name;
        // A translator that was not installed has no use, so it does not wait for the parent to
        // go.
        delete translator;
    }
    if (!missing.isEmpty())
        qCWarning(lcPlatform, "Qt's own texts stay in English: %s not found in %s",
                  qPrintable(missing.join(QStringLiteral(", "))), qPrintable(folder));
}

} // namespace platform
