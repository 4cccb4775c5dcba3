#include "cleaner/removalwalks.h"

#include "cleaner/hostfolders.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cleaner {

Q_LOGGING_CATEGORY(lcRemoval, "vesk.cleaner")

// Every walk goes from an open folder to its entries by name (the *at calls), so no path is
// ever resolved again: a path may be longer than the system's limit, and a folder swapped for
// a link while the walk runs is not followed.

namespace {

using platform::EntryKind;
using platform::Follow;
using platform::OpenFolder;

bool PointsToFolder(int folderFd, const char* name)
{
    struct stat status {};
    return fstatat(folderFd, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// Gives the folder's owner the write and search rights that removing an entry needs; false
// when it had them already or they cannot be given.
bool MakeWritable(int folderFd)
{
    constexpr mode_t kNeeded = S_IWUSR | S_IXUSR;
    struct stat status {};
    if (fstat(folderFd, &status) != 0 || (status.st_mode & kNeeded) == kNeeded)
        return false;
    return fchmod(folderFd, (status.st_mode & 07777) | kNeeded) == 0;
}

// A read-only folder refuses to lose entries; it is made writable and asked once more.
bool Unlink(int folderFd, const char* name, int flags)
{
    if (unlinkat(folderFd, name, flags) == 0)
        return true;
    return errno == EACCES && MakeWritable(folderFd) && unlinkat(folderFd, name, flags) == 0;
}

// Where a removal walk is: the path for the log, and the path below the walk's start that
// keeps asks about.
struct WalkPlace {
    QByteArray path;
    QByteArray relative;

    WalkPlace Child(const char* name) const
    {
        return {ChildPath(path, name), ChildPath(relative, name)};
    }
};

void RemoveEntry(int folderFd, const char* name, EntryKind kind, const WalkPlace& place,
                 const KeepFile& keeps);

void RemoveContents(OpenFolder& folder, const WalkPlace& place, const KeepFile& keeps)
{
    while (const dirent* entry = folder.Next()) {
        RemoveEntry(folder.Fd(), entry->d_name, folder.KindOf(entry->d_name, entry->d_type),
                    place.Child(entry->d_name), keeps);
    }
}

// Removes the entry name of the open folder, a folder with everything below it. An entry that
// stays (kept, in use, no rights, something inside stayed) is left for the walk to go on.
void RemoveEntry(int folderFd, const char* name, EntryKind kind, const WalkPlace& place,
                 const KeepFile& keeps)
{
    if (kind == EntryKind::Folder) {
        OpenFolder folder(folderFd, name, Follow::No);
        if (folder.IsOpen())
            RemoveContents(folder, place, keeps);
    } else if (keeps && keeps(place.relative)) {
        qCDebug(lcRemoval).noquote() << "Kept" << QFile::decodeName(place.path);
        return;
    }
    if (Unlink(folderFd, name, kind == EntryKind::Folder ? AT_REMOVEDIR : 0))
        qCDebug(lcRemoval).noquote() << QFile::decodeName(place.path);
}

} // namespace

bool EmptyFolder(const QByteArray& path)
{
    OpenFolder folder(AT_FDCWD, path.constData(), Follow::Yes);
    if (!folder.IsOpen())
        return false;
    RemoveContents(folder, {path, {}}, {});
    return true;
}

void DeleteFolderTree(const QByteArray& path)
{
    QByteArray trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QByteArray name = trimmed.mid(slash + 1);
    if (name.isEmpty() || name == "." || name == "..")
        return;
    const QByteArray parentPath = slash < 0 ? QByteArray(".") : trimmed.left(slash > 0 ? slash : 1);
    OpenFolder parent(AT_FDCWD, parentPath.constData(), Follow::Yes);
    if (!parent.IsOpen())
        return;
    // A file given in place of a folder stays, as removing a folder by its name would leave it.
    const EntryKind kind = parent.KindOf(name.constData());
    if (kind == EntryKind::Folder || kind == EntryKind::Link)
        RemoveEntry(parent.Fd(), name.constData(), kind, {trimmed, name}, {});
}

void DeleteHostFolders(const QByteArray& root, const QString& host, const KeepFile& keeps)
{
    ForEachHostEntry(root, host,
                     [&](OpenFolder& parent, const char* name, EntryKind kind,
                         const QByteArray& relative) {
                         if (kind == EntryKind::Folder || PointsToFolder(parent.Fd(), name))
                             RemoveEntry(parent.Fd(), name, kind,
                                         {ChildPath(root, relative.constData()), relative}, keeps);
                     });
}

} // namespace cleaner
