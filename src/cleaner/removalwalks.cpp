#include "cleaner/removalwalks.h"

#include "cleaner/hostmatch.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace cleaner {

Q_LOGGING_CATEGORY(lcRemoval, "vesk.cleaner")

// Every walk goes from an open folder to its entries by name (the *at calls), so no path is
// ever resolved again: a path may be longer than the system's limit, and a folder swapped for
// a link while the walk runs is not followed.

namespace {

enum class Kind { Folder, Link, Other };

enum class Follow { Yes, No };

// An open, listable folder; closed when it goes out of scope.
class OpenFolder {
public:
    OpenFolder(int parentFd, const char* name, Follow follow)
    {
        const int flags =
            O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow == Follow::No ? O_NOFOLLOW : 0);
        const int fd = openat(parentFd, name, flags);
        if (fd >= 0 && !(m_dir = fdopendir(fd)))
            close(fd);
    }
    ~OpenFolder()
    {
        if (m_dir)
            closedir(m_dir);
    }
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    bool IsOpen() const { return m_dir != nullptr; }
    int Fd() const { return dirfd(m_dir); }

    // The next entry other than "." and ".."; null once the listing ends or fails.
    const dirent* Next()
    {
        while (const dirent* entry = readdir(m_dir)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                return entry;
        }
        return nullptr;
    }

private:
    DIR* m_dir = nullptr;
};

Kind KindOf(int folderFd, const char* name, unsigned char listedType = DT_UNKNOWN)
{
    if (listedType == DT_DIR)
        return Kind::Folder;
    if (listedType == DT_LNK)
        return Kind::Link;
    if (listedType != DT_UNKNOWN)
        return Kind::Other;
    // Some file systems do not tell the type in the listing.
    struct stat status {};
    if (fstatat(folderFd, name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return Kind::Other;
    if (S_ISDIR(status.st_mode))
        return Kind::Folder;
    return S_ISLNK(status.st_mode) ? Kind::Link : Kind::Other;
}

bool PointsToFolder(int folderFd, const char* name)
{
    struct stat status {};
    return fstatat(folderFd, name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

QByteArray ChildPath(const QByteArray& folder, const char* name)
{
    return folder.endsWith('/') ? folder + name : folder + '/' + name;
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

void RemoveEntry(int folderFd, const char* name, Kind kind, const QByteArray& path);

void RemoveContents(OpenFolder& folder, const QByteArray& path)
{
    while (const dirent* entry = folder.Next()) {
        RemoveEntry(folder.Fd(), entry->d_name, KindOf(folder.Fd(), entry->d_name, entry->d_type),
                    ChildPath(path, entry->d_name));
    }
}

// Removes the entry name of the open folder, a folder with everything below it. An entry that
// stays (in use, no rights, something inside stayed) is left for the walk to go on.
void RemoveEntry(int folderFd, const char* name, Kind kind, const QByteArray& path)
{
    if (kind == Kind::Folder) {
        OpenFolder folder(folderFd, name, Follow::No);
        if (folder.IsOpen())
            RemoveContents(folder, path);
    }
    if (Unlink(folderFd, name, kind == Kind::Folder ? AT_REMOVEDIR : 0))
        qCDebug(lcRemoval).noquote() << QFile::decodeName(path);
}

void DeleteHostFoldersBelow(OpenFolder& folder, const QByteArray& path, const QString& host)
{
    while (const dirent* entry = folder.Next()) {
        const Kind kind = KindOf(folder.Fd(), entry->d_name, entry->d_type);
        if (kind == Kind::Other)
            continue;
        const QByteArray entryPath = ChildPath(path, entry->d_name);
        const bool matches = NamesHost(QFile::decodeName(entry->d_name), host);
        if (kind == Kind::Folder && matches) {
            RemoveEntry(folder.Fd(), entry->d_name, kind, entryPath);
        } else if (kind == Kind::Folder) {
            OpenFolder below(folder.Fd(), entry->d_name, Follow::No);
            if (below.IsOpen())
                DeleteHostFoldersBelow(below, entryPath, host);
        } else if (matches && PointsToFolder(folder.Fd(), entry->d_name)) {
            RemoveEntry(folder.Fd(), entry->d_name, kind, entryPath);
        }
    }
}

} // namespace

bool EmptyFolder(const QByteArray& path)
{
    OpenFolder folder(AT_FDCWD, path.constData(), Follow::Yes);
    if (!folder.IsOpen())
        return false;
    RemoveContents(folder, path);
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
    const Kind kind = KindOf(parent.Fd(), name.constData());
    if (kind != Kind::Other)
        RemoveEntry(parent.Fd(), name.constData(), kind, trimmed);
}

void DeleteHostFolders(const QByteArray& root, const QString& host)
{
    if (host.isEmpty())
        return;
    OpenFolder folder(AT_FDCWD, root.constData(), Follow::Yes);
    if (folder.IsOpen())
        DeleteHostFoldersBelow(folder, root, host);
}

} // namespace cleaner
