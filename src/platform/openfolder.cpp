/*
 * Opens folders by descriptor, one path component at a time, and lists their entries. Both path
 * walks start from a descriptor of their own, the root, the current folder or a duplicate of an
 * open folder, and swap it at each name for the one below. The last descriptor goes into a
 * directory stream, which the object then owns and closes. A step that fails gives an object that
 * is not open, so callers test that before listing.
 */
#include "platform/openfolder.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

int OpenFolderFd(int parentFd, const char* name, Follow follow)
{
    // O_NOFOLLOW covers only the last component of a path, which is enough in a walk because name
    // is a single component there.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (follow == Follow::No ? O_NOFOLLOW : 0);
    return openat(parentFd, name, flags);
}

// Walks the names of relative from fd (which it takes over), making the missing ones when
// asked; the last folder's descriptor or -1.
int WalkNames(int fd, const QByteArray& relative, Follow follow, Create create)
{
    for (const QByteArray& name : relative.split('/')) {
        // Catches both a start that could not be opened and a failed step before it; nothing is
        // left to close here.
        if (fd < 0)
            return -1;
        // Doubled, leading and trailing slashes give empty names: "/a//b" splits into "", "a", ""
        // and "b", and only a and b are opened.
        if (name.isEmpty() || name == ".")
            continue;
        int below = OpenFolderFd(fd, name.constData(), follow);
        // EEXIST counts as success because someone else may have made the folder since the first
        // try; the second open then decides.
        if (below < 0 && errno == ENOENT && create == Create::Yes &&
            (mkdirat(fd, name.constData(), 0755) == 0 || errno == EEXIST))
            below = OpenFolderFd(fd, name.constData(), follow);
        // close may change errno, so the reason the step failed is put back for the caller.
        const int walkError = errno;
        close(fd);
        errno = walkError;
        fd = below;
    }
    return fd;
}

} // namespace

OpenFolder::OpenFolder(int parentFd, const char* name, Follow follow)
    : OpenFolder(OpenFolderFd(parentFd, name, follow))
{
}

OpenFolder::OpenFolder(int fd)
{
    // From here on the stream owns fd, and closedir closes it too. If no stream can be made, fd is
    // still ours and must be closed here.
    if (fd >= 0 && !(m_dir = fdopendir(fd)))
        close(fd);
}

OpenFolder OpenFolder::AtPath(const QByteArray& path, Create create)
{
    if (path.isEmpty())
        return {};
    const int start = open(path.startsWith('/') ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return OpenFolder(WalkNames(start, path, Follow::Yes, create));
}

OpenFolder::OpenFolder(OpenFolder&& other) noexcept : m_dir(std::exchange(other.m_dir, nullptr)) {}

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept
{
    if (this != &other) {
        // The folder held so far is closed first, or its stream would leak; the self-assignment
        // test keeps it from closing the one being moved.
        if (m_dir)
            closedir(m_dir);
        m_dir = std::exchange(other.m_dir, nullptr);
    }
    return *this;
}

OpenFolder::~OpenFolder()
{
    if (m_dir)
        closedir(m_dir);
}

OpenFolder OpenFolder::Below(const QByteArray& relative, Create create) const
{
    // A walk below a folder never leaves it.
    if (!m_dir || relative.split('/').contains("..")) {
        errno = EINVAL;
        return {};
    }
    // The walk closes the descriptor it starts from, so it gets a duplicate and this folder stays
    // open.
    return OpenFolder(WalkNames(fcntl(Fd(), F_DUPFD_CLOEXEC, 0), relative, Follow::No, create));
}

const dirent* OpenFolder::Next()
{
    while (const dirent* entry = readdir(m_dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            return entry;
    }
    return nullptr;
}

EntryKind OpenFolder::KindOf(const char* name, unsigned char listedType) const
{
    switch (listedType) {
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
        return EntryKind::Link;
    case DT_REG:
        return EntryKind::File;
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    // Some file systems do not tell the type in the listing.
    struct stat status {};
    // Without AT_SYMLINK_NOFOLLOW a link to a folder would be reported as a folder. An entry that
    // is gone by now counts as Other.
    if (fstatat(Fd(), name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::Other;
    if (S_ISDIR(status.st_mode))
        return EntryKind::Folder;
    if (S_ISLNK(status.st_mode))
        return EntryKind::Link;
    return S_ISREG(status.st_mode) ? EntryKind::File : EntryKind::Other;
}

QByteArray ChildPath(const QByteArray& relative, const char* name)
{
    if (relative.isEmpty())
        return name;
    return relative.endsWith('/') ? relative + name : relative + '/' + name;
}

} // namespace platform
