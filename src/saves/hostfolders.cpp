/*
 * Runs two recursive walks that hand a visitor the open parent folder and a path extended at each
 * level. One looks for entries named after a host and goes no deeper at a match; the other reports
 * the regular files below a folder. FlashPlayerSaves nests the second in the first and passes the
 * match's path on, so paths stay relative to the data folder.
 */
#include "saves/hostfolders.h"

#include "saves/hostmatch.h"

#include <QFile>

namespace saves {

using platform::ChildPath;
using platform::EntryKind;
using platform::Follow;
using platform::OpenFolder;

namespace {

void ForEachHostEntryBelow(OpenFolder& folder, const QByteArray& relative, const QString& host,
                           const EntryVisit& visit)
{
    while (const dirent* entry = folder.Next()) {
        const EntryKind kind = folder.KindOf(entry->d_name, entry->d_type);
        if (kind != EntryKind::Folder && kind != EntryKind::Link)
            continue;
        const QByteArray entryPath = ChildPath(relative, entry->d_name);
        if (NamesHost(QFile::decodeName(entry->d_name), host)) {
            visit(folder, entry->d_name, kind, entryPath);
        } else if (kind == EntryKind::Folder) {
            // KindOf looked at the entry earlier; Follow::No keeps the walk out of a link put
            // there since. A folder that does not open is passed over and its siblings are still
            // searched.
            OpenFolder below(folder.Fd(), entry->d_name, Follow::No);
            if (below.IsOpen())
                ForEachHostEntryBelow(below, entryPath, host, visit);
        }
    }
}

} // namespace

void ForEachHostEntry(const QByteArray& root, const QString& host, const EntryVisit& visit)
{
    if (host.isEmpty())
        return;
    OpenFolder folder = OpenFolder::AtPath(root, platform::Create::No);
    // A root that does not open gives no visits and no error.
    if (folder.IsOpen())
        ForEachHostEntryBelow(folder, {}, host, visit);
}

void ForEachFileBelow(OpenFolder& folder, const QByteArray& relative, const EntryVisit& visit)
{
    while (const dirent* entry = folder.Next()) {
        const EntryKind kind = folder.KindOf(entry->d_name, entry->d_type);
        const QByteArray entryPath = ChildPath(relative, entry->d_name);
        if (kind == EntryKind::File) {
            visit(folder, entry->d_name, kind, entryPath);
        } else if (kind == EntryKind::Folder) {
            OpenFolder below(folder.Fd(), entry->d_name, Follow::No);
            if (below.IsOpen())
                ForEachFileBelow(below, entryPath, visit);
        }
    }
}

} // namespace saves
