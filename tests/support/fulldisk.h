#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

// A folder on a small file system of its own that can be filled up: a tmpfs mounted in a
// mount namespace of this thread's own, so nothing outside the test sees it; the processes
// the thread starts afterwards see it as well. It needs the rights to mount (root); Error()
// says why it could not be made.
class FullDisk {
public:
    // On a temporary folder, or on the folder given, which must exist.
    explicit FullDisk(const QString& folder = {})
        : m_path(folder.isEmpty() ? m_folder.path() : folder)
    {
        if (m_path.isEmpty())
            m_error = QStringLiteral("no temporary folder");
        else if (unshare(CLONE_NEWNS) != 0 ||
                 mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 mount("tmpfs", QFile::encodeName(m_path).constData(), "tmpfs", 0, "size=256k") != 0)
            m_error = QString::fromLocal8Bit(strerror(errno));
        else
            m_bMounted = true;
    }
    ~FullDisk()
    {
        if (m_bMounted)
            umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    QString Error() const { return m_bMounted ? QString() : QStringLiteral("cannot mount: ") + m_error; }
    QString Path() const { return m_path; }

    // Takes all the space that is left; false when the disk did not fill.
    bool Fill()
    {
        const QByteArray filler = QFile::encodeName(m_path + QStringLiteral("/.filler"));
        const int fd = open(filler.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const QByteArray block(4096, 'f');
        while (write(fd, block.constData(), size_t(block.size())) > 0) {
        }
        const bool full = errno == ENOSPC;
        close(fd);
        return full;
    }
    // Gives the space back.
    void Free() { QFile::remove(m_path + QStringLiteral("/.filler")); }

private:
    QTemporaryDir m_folder;
    QString m_path;
    QString m_error;
    bool m_bMounted = false;
};
