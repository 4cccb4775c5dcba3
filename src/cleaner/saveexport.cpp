/*
 * Writes stored saves as .sol files into a folder and returns the paths written. Each base64 value
 * is decoded and parsed first. A value that does not parse is logged and skipped, whereas a write
 * failure puts the file's path in error and stops, returning the paths finished before it.
 */
#include "cleaner/saveexport.h"

#include "cleaner/removalwalks.h"
#include "cleaner/solfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace cleaner {

namespace {

QString FreeFilePath(const QString& folder, const QString& name)
{
    QString path = QDir(folder).filePath(name + QStringLiteral(".sol"));
    // With "a.sol" and "a (2).sol" taken, the result is "a (3).sol".
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1 (%2).sol").arg(name).arg(n));
    return path;
}

} // namespace

QStringList ExportSaves(const QString& folder, const StoredSaves& saves, QString* error)
{
    QStringList written;
    for (auto save = saves.begin(); save != saves.end(); ++save) {
        const QByteArray bytes = QByteArray::fromBase64(save.value().toLatin1());
        const SolReading reading = ReadSol(bytes);
        if (!reading.IsValid()) {
            qCWarning(lcRemoval).noquote()
                << "Save" << save.key() << "not exported, not a .sol file:" << reading.error;
            continue;
        }
        QFile file(FreeFilePath(folder, SaveName(save.key())));
        // NewOnly: a file that appeared meanwhile is not overwritten either.
        const bool opened = file.open(QIODevice::WriteOnly | QIODevice::NewOnly);
        // QFile buffers writes, so a full disk may show only at the flush; without it such a file
        // would be listed as written.
        if (!opened || file.write(bytes) != bytes.size() || !file.flush()) {
            *error = file.fileName();
            qCWarning(lcRemoval).noquote()
                << "Cannot export to" << file.fileName() << ':' << file.errorString();
            // Only a file this export made goes; one that was there stays untouched.
            if (opened)
                file.remove();
            return written;
        }
        written << file.fileName();
    }
    return written;
}

} // namespace cleaner
