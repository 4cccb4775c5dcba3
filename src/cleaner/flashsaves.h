#pragma once

#include "cleaner/cacheremoval.h"

#include <QString>
#include <QUrl>

namespace cleaner {

// The Flash emulator keeps a movie's SharedObjects in the local storage of the page that shows
// the movie, one key each: "<movie's host>/<movie's path>/<name>". This step removes, from the
// local storage of the page origin, the keys whose host part stands for host (NamesHost: the
// host or a subdomain, in any letter case), through a hidden page of the client's profile given
// that origin. Other keys stay.
CleanupStep RemoveFlashSaves(QWebEngineProfile* profile, const QUrl& pageOrigin,
                             const QString& host);

} // namespace cleaner
