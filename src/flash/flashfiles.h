#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace flash {

// What the Flash endpoint may serve: each file under the one request path that names it,
// with its MIME type. Nothing outside this table is reachable.
struct ServedFile {
    QString path;
    QByteArray mimeType;
};
using ServedFiles = QHash<QString, ServedFile>;

// Where the client finds the Flash emulator: $VESK_RUFFLE_DIR when set, else ruffle/ beside
// the executable, where the build puts it, else the installed data folder next to bin/.
QString RuffleFolder();

// The same choice for an explicit override (empty: none) and the executable's folder. When
// neither folder exists, the installed one, so a warning names where it should be.
QString FindRuffleFolder(const QString& overridden, const QString& executableFolder);

// The emulator's scripts and WebAssembly modules directly in folder, each at "/<file name>".
ServedFiles RuffleFiles(const QString& folder);

// Adds the font file at "/fonts/<file name>" and returns that request path.
QString AddFontFile(ServedFiles& files, const QString& fontPath);

// The MIME type the engine needs for each kind of file; empty for kinds that are not served.
QByteArray MimeTypeOf(const QString& fileName);

} // namespace flash
