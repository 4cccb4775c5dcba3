#pragma once

#include <QByteArray>
#include <QList>

#include <dirent.h>

namespace platform {

// Folders reached from an open folder by name (the *at calls), so that no path is resolved
// as a whole: a path may be longer than the system's limit, and a folder swapped for a link
// while a walk runs is not followed.

enum class Follow { Yes, No };
enum class Create { Yes, No };
enum class EntryKind { Folder, Link, File, Other };

// An open, listable folder; closed when it goes out of scope.
class OpenFolder {
public:
    OpenFolder() = default;
    // The folder name of the folder open as parentFd; AT_FDCWD takes name as a usual path.
    OpenFolder(int parentFd, const char* name, Follow follow);
    // A path of any length, one name at a time; its links are followed, as a path given by
    // the user means what it leads to. Create makes the folders that are missing.
    static OpenFolder AtPath(const QByteArray& path, Create create);

    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;
    ~OpenFolder();

    bool IsOpen() const { return m_dir != nullptr; }
    int Fd() const { return dirfd(m_dir); }

    // The folder at relative ("a/b/c") below this one, one name at a time, never through a
    // link nor up through "..". Create makes the folders that are missing.
    OpenFolder Below(const QByteArray& relative, Create create) const;

    // The next entry other than "." and ".."; null once the listing ends or fails.
    const dirent* Next();

    // What the entry name is, taken from the listing when it tells (listedType) and from the
    // entry itself otherwise; a link is a link, never what it points to.
    EntryKind KindOf(const char* name, unsigned char listedType = DT_UNKNOWN) const;

private:
    explicit OpenFolder(int fd);

    DIR* m_dir = nullptr;
};

// relative ("a/b") extended by name ("a/b/name"); name alone when relative is empty.
QByteArray ChildPath(const QByteArray& relative, const char* name);

} // namespace platform
