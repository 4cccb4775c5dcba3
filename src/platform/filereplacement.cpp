/*
 * Swaps a set of files by hard links and renames inside each file's own folder. Stage writes a
 * temporary file and queues it, Commit places the queue in order, and Undo or Keep then ends the
 * round by emptying it. Each entry's staged, keptOld and placed fields record how far it got, so
 * Undo also works after a Commit that stopped halfway.
 */
#include "platform/filereplacement.h"

#include "platform/platformlog.h"
#include "platform/wholefiles.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Reads errno, so it must run before another call can change it.
bool Failed(const char* what, const QByteArray& name, QString* error)
{
    *error = QStringLiteral("%1 %2: %3")
                 .arg(QLatin1String(what), QString::fromLocal8Bit(name),
                      QString::fromLocal8Bit(strerror(errno)));
    return false;
}

} // namespace

FileReplacement::~FileReplacement()
{
    Keep();
}

bool FileReplacement::Stage(OpenFolder folder, const QByteArray& name, const QByteArray& bytes,
                            QString* error)
{
    const QByteArray staged = WriteTemporaryFile(folder.Fd(), bytes, error);
    if (staged.isEmpty())
        return false;
    m_files.push_back({std::move(folder), name, staged, {}, false});
    return true;
}

bool FileReplacement::Place(File& file, QString* error)
{
    const int fd = file.folder.Fd();
    const QByteArray kept = TemporaryName();
    // The file there now stays reachable under another name until Keep or Undo.
    if (linkat(fd, file.name.constData(), fd, kept.constData(), 0) == 0)
        file.keptOld = kept;
    else if (errno != ENOENT)
        return Failed("cannot keep aside", file.name, error);
    // The rename replaces the name in one step: a reader finds either the old file or the new one.
    if (renameat(fd, file.staged.constData(), fd, file.name.constData()) != 0) {
        // The unlink below may overwrite errno, which Failed reports.
        const int renameError = errno;
        // With keptOld left set, Undo would rename one link of a file onto another, which does
        // nothing and leaves the extra name behind.
        if (!file.keptOld.isEmpty())
            unlinkat(fd, std::exchange(file.keptOld, {}).constData(), 0);
        errno = renameError;
        return Failed("cannot put in place", file.name, error);
    }
    file.staged.clear();
    file.placed = true;
    return true;
}

bool FileReplacement::Commit(QString* error)
{
    for (File& file : m_files) {
        if (!Place(file, error)) {
            Undo();
            return false;
        }
    }
    return true;
}

void FileReplacement::Undo()
{
    for (File& file : m_files) {
        const int fd = file.folder.Fd();
        // Renaming the kept file back also removes the new one. Without a kept file, a placed one
        // is deleted and an unplaced one needs nothing.
        const bool undone =
            !file.keptOld.isEmpty()
                ? renameat(fd, file.keptOld.constData(), fd, file.name.constData()) == 0
                : !file.placed || unlinkat(fd, file.name.constData(), 0) == 0;
        if (!undone)
            qCWarning(lcPlatform).noquote() << "Cannot put back" << QFile::decodeName(file.name)
                                            << ':' << strerror(errno);
        file.placed = false;
        file.keptOld.clear();
    }
    Clear();
}

void FileReplacement::Keep()
{
    for (const File& file : m_files) {
        if (!file.keptOld.isEmpty())
            unlinkat(file.folder.Fd(), file.keptOld.constData(), 0);
    }
    Clear();
}

void FileReplacement::Clear()
{
    // A placed entry has an empty staged name, so this deletes just the temporary files that never
    // reached their place.
    for (const File& file : m_files) {
        if (!file.staged.isEmpty())
            unlinkat(file.folder.Fd(), file.staged.constData(), 0);
    }
    m_files.clear();
}

} // namespace platform
