/*
 * Writes files by filling a temporary file in the target folder and renaming it into place, and
 * reads regular files up to a size limit. Both WriteWholeFile by path and WriteUnderFreeName open
 * the folder once and then work by name relative to its descriptor. Failures come back as text in
 * *error, which must point to a string. Since the text is built from errno, its value is saved
 * wherever a cleanup call could change it first.
 */
#include "platform/wholefiles.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString Reason(const char* what, int error)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(strerror(error)));
}

// write may take fewer bytes than offered: if 4 of 10 go out, the next call starts at offset 4
// with 6 left. Empty input succeeds without a call. After a failed write, errno is left for the
// caller.
bool WriteAll(int fd, const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        // A signal interrupted the call before anything was written, so the same range is tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QByteArray TemporaryName()
{
    // Base 36 gives only digits and lower-case letters, at most 13 of them for 64 bits.
    return ".vesk-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36) + ".part";
}

QByteArray WriteTemporaryFile(int folderFd, const QByteArray& bytes, QString* error)
{
    QByteArray name;
    int fd = -1;
    // Only a name collision is worth another random name; other errors would just repeat, so they
    // end the loop at once.
    for (int attempt = 0; fd < 0 && attempt < 16; ++attempt) {
        name = TemporaryName();
        // O_EXCL makes the call fail on a name that exists, even as a link, so no other file is
        // ever written to.
        fd = openat(folderFd, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = Reason("cannot create a file", errno);
        return {};
    }
    // A full disk shows in write, in fsync or only in close; each is asked.
    const bool whole = WriteAll(fd, bytes) && fsync(fd) == 0;
    // Saved because close may overwrite errno. The earlier failure is the one reported; the error
    // from close counts only if all before it succeeded.
    const int writeError = errno;
    if (close(fd) == 0 && whole)
        return name;
    *error = Reason("cannot write", whole ? errno : writeError);
    unlinkat(folderFd, name.constData(), 0);
    return {};
}

namespace {

// On failure errno still tells the caller why; EEXIST is what it turns into NameTaken.
bool RenameWithoutReplacing(int folderFd, const QByteArray& from, const QByteArray& to)
{
    if (renameat2(folderFd, from.constData(), folderFd, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a new link refuses a taken name as well.
    if (linkat(folderFd, from.constData(), folderFd, to.constData(), 0) != 0)
        return false;
    // Until this call the file has both names. The content already stands under its new name, so
    // the result counts as success either way.
    unlinkat(folderFd, from.constData(), 0);
    return true;
}

} // namespace

WriteOutcome WriteWholeFile(int folderFd, const QByteArray& name, const QByteArray& bytes,
                            Overwrite overwrite, QString* error)
{
    const QByteArray temporary = WriteTemporaryFile(folderFd, bytes, error);
    if (temporary.isEmpty())
        return WriteOutcome::Failed;
    // Both names are in the same folder, so the rename stays within one file system and swaps the
    // content in one step.
    const bool renamed =
        overwrite == Overwrite::Yes
            ? renameat(folderFd, temporary.constData(), folderFd, name.constData()) == 0
            : RenameWithoutReplacing(folderFd, temporary, name);
    if (renamed)
        return WriteOutcome::Written;
    // Read before unlinkat, which could replace it.
    const int renameError = errno;
    unlinkat(folderFd, temporary.constData(), 0);
    if (renameError == EEXIST)
        return WriteOutcome::NameTaken;
    *error = Reason("cannot rename", renameError);
    return WriteOutcome::Failed;
}

WriteOutcome WriteWholeFile(const QString& path, const QByteArray& bytes, Overwrite overwrite,
                            QString* error)
{
    const QByteArray encoded = QFile::encodeName(path);
    const qsizetype slash = encoded.lastIndexOf('/');
    // "a/b.txt" splits into "a/" and "b.txt", and "/b.txt" into "/" and "b.txt". A bare "b.txt"
    // has slash at -1, so the folder is "." and the whole text is the name.
    const QByteArray folderPath = slash < 0 ? QByteArray(".") : encoded.left(slash + 1);
    const OpenFolder folder = OpenFolder::AtPath(folderPath, Create::Yes);
    if (!folder.IsOpen()) {
        *error = Reason("cannot open its folder", errno);
        return WriteOutcome::Failed;
    }
    return WriteWholeFile(folder.Fd(), encoded.mid(slash + 1), bytes, overwrite, error);
}

QString WriteUnderFreeName(const QString& folder, Create create,
                           const std::function<QString(int attempt)>& nameOf, int attempts,
                           const QByteArray& bytes, QString* error)
{
    const OpenFolder open = OpenFolder::AtPath(QFile::encodeName(folder), create);
    if (!open.IsOpen()) {
        *error = Reason("cannot open the folder", errno);
        return {};
    }
    // Nothing checks beforehand whether a name is free: the rename itself decides, so a file that
    // appears in between is not overwritten. Each attempt writes the bytes anew. If names 1 and 2
    // are taken, the third is used.
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        const QString name = nameOf(attempt);
        switch (WriteWholeFile(open.Fd(), QFile::encodeName(name), bytes, Overwrite::No, error)) {
        case WriteOutcome::Written:
            return QDir(folder).filePath(name);
        case WriteOutcome::NameTaken:
            continue;
        case WriteOutcome::Failed:
            return {};
        }
    }
    *error = QStringLiteral("every name is taken");
    return {};
}

std::optional<QByteArray> ReadRegularFile(int folderFd, const QByteArray& name, qint64 limit,
                                          Follow follow, QString* error)
{
    // Not blocking: opening a pipe for reading would wait for a writer.
    const int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY |
                      (follow == Follow::No ? O_NOFOLLOW : 0);
    // Opened first and examined through the descriptor, so the checks and the reading concern the
    // same file even if the name is given to another meanwhile.
    const int fd = openat(folderFd, name.constData(), flags);
    if (fd < 0) {
        *error = Reason("cannot open", errno);
        return std::nullopt;
    }
    // Stays empty on every refusal below, so all paths share the one close and return.
    std::optional<QByteArray> bytes;
    struct stat status {};
    if (fstat(fd, &status) != 0) {
        *error = Reason("cannot examine", errno);
    } else if (!S_ISREG(status.st_mode)) {
        *error = QStringLiteral("not a regular file");
    } else if (status.st_size > limit) {
        *error = QStringLiteral("larger than %1 bytes").arg(limit);
    } else {
        // One byte past the size tells a file that grew since it was examined.
        QByteArray read(qsizetype(status.st_size) + 1, Qt::Uninitialized);
        qsizetype done = 0;
        ssize_t got = 0;
        // For a size of 5 the buffer holds 6: five bytes and then a 0 end the loop normally, while
        // a sixth byte means growth. An interrupted read adds nothing and is repeated. A file that
        // shrank gives the bytes that were left.
        while (done < read.size() &&
               ((got = ::read(fd, read.data() + done, size_t(read.size() - done))) > 0 ||
                (got < 0 && errno == EINTR)))
            done += qMax<ssize_t>(got, 0);
        if (got < 0)
            *error = Reason("cannot read", errno);
        else if (done > status.st_size)
            *error = QStringLiteral("grew while it was read");
        else
            bytes = read.left(done);
    }
    close(fd);
    return bytes;
}

std::optional<QByteArray> ReadRegularFile(const QString& path, qint64 limit, QString* error)
{
    // AT_FDCWD resolves a relative path against the working directory; an absolute one ignores it.
    return ReadRegularFile(AT_FDCWD, QFile::encodeName(path), limit, Follow::Yes, error);
}

} // namespace platform
