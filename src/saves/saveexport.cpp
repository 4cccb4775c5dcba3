#include "saves/saveexport.h"

#include "platform/wholefiles.h"
#include "saves/saveslog.h"
#include "saves/solfile.h"

#include <QDir>

namespace saves {

namespace {

// A name in use is never overwritten; the save goes to the next free one.
constexpr int kNameAttempts = 1000;

QString FileName(const QString& name, int attempt)
{
    if (attempt == 1)
        return name + QStringLiteral(".sol");
    return QStringLiteral("%1 (%2).sol").arg(name).arg(attempt);
}

} // namespace

QStringList ExportSaves(const QString& folder, const StoredSaves& saves, QString* error)
{
    QStringList written;
    for (auto save = saves.begin(); save != saves.end(); ++save) {
        const QByteArray bytes = QByteArray::fromBase64(save.value().toLatin1());
        const SolReading reading = ReadSol(bytes);
        if (!reading.IsValid()) {
            qCWarning(lcSaves).noquote()
                << "Save" << save.key() << "not exported, not a .sol file:" << reading.error;
            continue;
        }
        const QString name = SaveName(save.key());
        QString reason;
        // The chosen folder is there; one that went meanwhile is not made again elsewhere.
        const QString path = platform::WriteUnderFreeName(
            folder, platform::Create::No, [&name](int attempt) { return FileName(name, attempt); },
            kNameAttempts, bytes, &reason);
        if (path.isEmpty()) {
            *error = QDir(folder).filePath(FileName(name, 1));
            qCWarning(lcSaves).noquote()
                << "Cannot export" << save.key() << "to" << folder << ':' << reason;
            return written;
        }
        written << path;
    }
    return written;
}

} // namespace saves
