#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Builds a file tree by raw byte names (any bytes, not only UTF-8) under a root folder and
// remembers every path it made, decoded as the file system's names are.
class ByteTree {
public:
    explicit ByteTree(QByteArray root) : m_root(std::move(root)) {}

    const QByteArray& Root() const { return m_root; }
    QByteArray Path(const QByteArray& relative) const
    {
        return relative.isEmpty() ? m_root : m_root + '/' + relative;
    }

    // Makes the folder and any missing parents; an existing folder only gets the mode, so a
    // read-only folder is made after what goes into it.
    void Folder(const QByteArray& relative, mode_t mode = 0755)
    {
        MakeParents(relative);
        const QByteArray path = Path(relative);
        if (!Exists(path))
            Record(mkdir(path.constData(), 0700) == 0, path);
        m_bOk = m_bOk && chmod(path.constData(), mode) == 0;
    }

    void File(const QByteArray& relative, mode_t mode = 0644)
    {
        MakeParents(relative);
        const QByteArray path = Path(relative);
        const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const bool written = fd >= 0 && write(fd, "data", 4) == 4 && fchmod(fd, mode) == 0;
        if (fd >= 0)
            close(fd);
        Record(written, path);
    }

    void Link(const QByteArray& relative, const QByteArray& target)
    {
        MakeParents(relative);
        const QByteArray path = Path(relative);
        Record(symlink(target.constData(), path.constData()) == 0, path);
    }

    bool Ok() const { return m_bOk; }
    // Every path made, in the order made.
    const QStringList& Made() const { return m_made; }

    static bool Exists(const QByteArray& path)
    {
        struct stat status {};
        return lstat(path.constData(), &status) == 0;
    }

private:
    void MakeParents(const QByteArray& relative)
    {
        if (!Exists(m_root))
            Record(QDir().mkpath(QFile::decodeName(m_root)), m_root);
        for (qsizetype slash = relative.indexOf('/'); slash > 0;
             slash = relative.indexOf('/', slash + 1)) {
            const QByteArray parent = Path(relative.left(slash));
            if (!Exists(parent))
                Record(mkdir(parent.constData(), 0755) == 0, parent);
        }
    }

    void Record(bool made, const QByteArray& path)
    {
        m_bOk = m_bOk && made;
        if (made)
            m_made << QFile::decodeName(path);
    }

    QByteArray m_root;
    QStringList m_made;
    bool m_bOk = true;
};

// Opens, or makes when asked, a chain of folders each named name, depth deep below root,
// with the *at calls that a path longer than the system's limit needs; returns the open
// bottom folder or -1.
inline int OpenDeepChain(const QByteArray& root, int depth, const QByteArray& name, bool make)
{
    int fd = open(root.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; fd >= 0 && level < depth; ++level) {
        if (make)
            mkdirat(fd, name.constData(), 0755);
        const int below = openat(fd, name.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        close(fd);
        fd = below;
    }
    return fd;
}

// Makes the file name of the open folder with bytes in it.
inline bool MakeFileAt(int folderFd, const char* name, const QByteArray& bytes = {})
{
    const int fd = openat(folderFd, name, O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = write(fd, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return close(fd) == 0 && written;
}

// The bytes (at most 64) of the file at relative below the bottom of a deep chain, or
// "(missing)".
inline QByteArray ReadInDeepChain(const QByteArray& root, int depth, const QByteArray& name,
                                  const char* relative)
{
    const int bottom = OpenDeepChain(root, depth, name, false);
    QByteArray bytes(64, '\0');
    const int fd = bottom < 0 ? -1 : openat(bottom, relative, O_RDONLY | O_CLOEXEC);
    const ssize_t got = fd < 0 ? -1 : read(fd, bytes.data(), size_t(bytes.size()));
    for (const int open : {fd, bottom}) {
        if (open >= 0)
            close(open);
    }
    return got < 0 ? QByteArray("(missing)") : bytes.left(got);
}
