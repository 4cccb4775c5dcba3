#pragma once

#include "platform/openfolder.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace saves {

// The walks to a host's folders in the Flash Player's data folder and to the files inside
// them, shared by the saves' backup and their removal so that both find the same files. They
// go from open folder to open folder: any depth, any path length, links never followed.
// Paths given to the visitors are relative to where the walk began ("a/b/c.sol").

// What a walk found: the entry name of the open folder parent, of that kind.
using EntryVisit = std::function<void(platform::OpenFolder& parent, const char* name,
                                      platform::EntryKind kind, const QByteArray& relativePath)>;

// Visits every folder and link below root whose name stands for host (NamesHost), at any
// depth. A folder that does not match is searched further; what is inside a matching one is
// left to the visitor. An empty host matches nothing.
void ForEachHostEntry(const QByteArray& root, const QString& host, const EntryVisit& visit);

// Visits every regular file below folder at any depth; relative is folder's own path.
void ForEachFileBelow(platform::OpenFolder& folder, const QByteArray& relative,
                      const EntryVisit& visit);

} // namespace saves
