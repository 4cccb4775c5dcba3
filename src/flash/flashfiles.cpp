#include "flash/flashfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace flash {

QString RuffleFolder()
{
    return FindRuffleFolder(qEnvironmentVariable("VESK_RUFFLE_DIR"),
                            QCoreApplication::applicationDirPath());
}

QString FindRuffleFolder(const QString& overridden, const QString& executableFolder)
{
    if (!overridden.isEmpty())
        return overridden;
    const QDir beside(executableFolder);
    const QString inBuildTree = beside.filePath(QStringLiteral("ruffle"));
    if (QFileInfo(inBuildTree).isDir())
        return inBuildTree;
    // Where the install rules put it; the relative path comes from the install layout.
    return QDir::cleanPath(beside.filePath(QStringLiteral(VESK_INSTALLED_RUFFLE_DIR)));
}

QByteArray MimeTypeOf(const QString& fileName)
{
    // WebAssembly streaming compilation accepts nothing but application/wasm.
    static const QHash<QString, QByteArray> types = {
        {QStringLiteral("js"), "text/javascript"},  {QStringLiteral("wasm"), "application/wasm"},
        {QStringLiteral("ttf"), "font/ttf"},        {QStringLiteral("otf"), "font/otf"},
        {QStringLiteral("ttc"), "font/collection"},
    };
    return types.value(QFileInfo(fileName).suffix().toLower());
}

ServedFiles RuffleFiles(const QString& folder)
{
    ServedFiles files;
    const QStringList names = QDir(folder).entryList(
        {QStringLiteral("*.js"), QStringLiteral("*.wasm")}, QDir::Files | QDir::Readable);
    for (const QString& name : names)
        files.insert(u'/' + name, {QDir(folder).filePath(name), MimeTypeOf(name)});
    return files;
}

QString AddFontFile(ServedFiles& files, const QString& fontPath)
{
    const QString requestPath = QStringLiteral("/fonts/") + QFileInfo(fontPath).fileName();
    files.insert(requestPath, {fontPath, MimeTypeOf(fontPath)});
    return requestPath;
}

} // namespace flash
