#include "platform/treeremoval.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

// Every walk goes from an open folder to its entries by name (the *at calls), so no path is
// ever resolved again: a path may be longer than the system's limit, and a folder swapped for
// a link while the walk runs is not followed.

namespace {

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

} // namespace

TreeRemoval::TreeRemoval(const QLoggingCategory& log, KeepFile keeps)
    : m_log(log), m_keeps(std::move(keeps))
{
}

bool TreeRemoval::EmptyFolder(const QByteArray& path) const
{
    OpenFolder folder(AT_FDCWD, path.constData(), Follow::Yes);
    if (!folder.IsOpen())
        return false;
    RemoveContents(folder, path, {});
    return true;
}

void TreeRemoval::DeleteFolderTree(const QByteArray& path) const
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
        RemoveEntry(parent, name.constData(), kind, trimmed, name);
}

void TreeRemoval::RemoveEntry(const OpenFolder& parent, const char* name, EntryKind kind,
                              const QByteArray& path, const QByteArray& relative) const
{
    if (kind == EntryKind::Folder) {
        OpenFolder folder(parent.Fd(), name, Follow::No);
        if (folder.IsOpen())
            RemoveContents(folder, path, relative);
    } else if (m_keeps && m_keeps(relative)) {
        qCDebug(m_log).noquote() << "Kept" << QFile::decodeName(path);
        return;
    }
    if (Unlink(parent.Fd(), name, kind == EntryKind::Folder ? AT_REMOVEDIR : 0))
        qCDebug(m_log).noquote() << QFile::decodeName(path);
}

void TreeRemoval::RemoveContents(OpenFolder& folder, const QByteArray& path,
                                 const QByteArray& relative) const
{
    while (const dirent* entry = folder.Next()) {
        RemoveEntry(folder, entry->d_name, folder.KindOf(entry->d_name, entry->d_type),
                    ChildPath(path, entry->d_name), ChildPath(relative, entry->d_name));
    }
}

bool PointsToFolder(const OpenFolder& folder, const char* name)
{
    struct stat status {};
    return fstatat(folder.Fd(), name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

} // namespace platform
