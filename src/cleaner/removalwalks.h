#pragma once

#include "platform/treeremoval.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>

namespace cleaner {

// Every path a clean-up removes, at debug level.
Q_DECLARE_LOGGING_CATEGORY(lcRemoval)

// The cleaner's removal walks are platform::TreeRemoval's, writing to lcRemoval.
platform::TreeRemoval CleanerRemoval(platform::KeepFile keeps = {});

// Removes, with everything in them, the folders below root whose names stand for host
// (saves::NamesHost: "#game.example.com" and "cdn.GAME.example.com" for "game.example.com",
// never "game.example.com.cn"), at any depth. Other folders are searched further; files are
// never touched. A link whose name matches and which points to a folder is removed as a link;
// other links are left alone. An empty host matches nothing. A file below them for which keeps
// (given its path relative to root) is true stays, and so do the folders that hold it.
void DeleteHostFolders(const QByteArray& root, const QString& host,
                       const platform::KeepFile& keeps = {});

} // namespace cleaner
