#pragma once

#include "platform/openfolder.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <functional>

namespace platform {

// Whether a file met by a removal stays, given its path relative to where the walk began.
using KeepFile = std::function<bool(const QByteArray& relativePath)>;

// Removal walks over raw paths: the file system's own bytes, so names that are not valid UTF-8
// and paths of any length go like any other. An entry that cannot be removed is skipped and
// the walk goes on; a folder that refuses a removal because it is read-only is made writable
// by its owner and asked again. A symbolic link met inside the walk is never followed: it is
// removed as a link, so nothing outside the given folder is touched.
//
// Every path removed, and every file kept, is written to the log the walk was given, at debug
// level: each user of the walks keeps the account of what it removed under its own category.
class TreeRemoval {
public:
    explicit TreeRemoval(const QLoggingCategory& log, KeepFile keeps = {});

    // Removes everything below path; path itself stays. False when path cannot be listed.
    bool EmptyFolder(const QByteArray& path) const;
    // Removes path with everything below it. When path is itself a symbolic link, only the
    // link goes; a file given in place of a folder stays.
    void DeleteFolderTree(const QByteArray& path) const;
    // Removes the entry name of the open folder parent, of that kind, a folder with everything
    // below it. path names it in the log; keeps is asked about the files below it by relative
    // extended by their path below it. What stays (kept, in use, no rights, something inside
    // stayed) is left for the walk to go on.
    void RemoveEntry(const OpenFolder& parent, const char* name, EntryKind kind,
                     const QByteArray& path, const QByteArray& relative) const;

private:
    void RemoveContents(OpenFolder& folder, const QByteArray& path,
                        const QByteArray& relative) const;

    const QLoggingCategory& m_log;
    KeepFile m_keeps;
};

// Whether the entry name of the open folder is a folder or a link to one.
bool PointsToFolder(const OpenFolder& folder, const char* name);

} // namespace platform
