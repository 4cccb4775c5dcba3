#pragma once

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

#include <functional>

namespace cleaner {

Q_DECLARE_LOGGING_CATEGORY(lcRemoval)

// The deletion walks of the cache cleaner. Paths are the file system's own bytes, so names
// that are not valid UTF-8 and paths of any length are walked like any other.
//
// Common rules: an entry that cannot be removed is skipped and the walk goes on; every path
// removed is written to the lcRemoval debug log; a folder that refuses a removal because it is
// read-only is made writable by its owner and asked again. A symbolic link met inside the walk
// is never followed: it is removed as a link, so nothing outside the given folder is touched.

// Removes everything below path; path itself stays. False when path cannot be listed.
bool EmptyFolder(const QByteArray& path);

// Removes path with everything below it. When path is itself a symbolic link, only the link
// goes.
void DeleteFolderTree(const QByteArray& path);

// Removes, with everything in them, the folders below root whose names stand for host
// (NamesHost: "#game.example.com" and "cdn.GAME.example.com" for "game.example.com", never
// "game.example.com.cn"), at any depth. Other folders are searched further; files are never
// touched. A link whose name matches and which points to a folder is removed as a link; other
// links are left alone. An empty host matches nothing. A file below them for which keeps
// (given its path relative to root) is true stays, and so do the folders that hold it.
using KeepFile = std::function<bool(const QByteArray& relativePath)>;
void DeleteHostFolders(const QByteArray& root, const QString& host, const KeepFile& keeps = {});

} // namespace cleaner
