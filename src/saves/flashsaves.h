#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QWebEngineProfile;

namespace saves {

// Where the game's Flash saves live for this client.
struct FlashSavesPlace {
    // The origin of the pages that show the game's movies: the Flash emulator keeps a movie's
    // SharedObjects in that origin's local storage, one key each, "<movie's host>/<movie's
    // path>/<name>", the value being the .sol file's bytes in base64.
    QUrl gameOrigin;
    // The resource host: a key or a Flash Player folder is the game's when its host part
    // stands for it (NamesHost).
    QString host;
    // The Flash Player's data folder, one folder per site.
    QString flashDataFolder;
};

// The client's: the game pages are the platform's own, so their origin is the landing page's.
FlashSavesPlace ClientFlashSavesPlace(const QUrl& landingPage);

// Saves by key, each with the text local storage holds for it.
using StoredSaves = QMap<QString, QString>;

// The name a save goes by: the last part of its key.
QString SaveName(const QString& key);

// The one way to the game origin's local storage: a hidden page of the profile given that
// origin runs one script, its arguments passed as JSON, and goes once it has answered or a
// bound of a few seconds has passed. Call on the UI thread; the answer comes on it.

// The saves whose key's host part stands for host; nothing when the storage did not answer.
void ReadGameSaves(QWebEngineProfile* profile, const QUrl& gameOrigin, const QString& host,
                   std::function<void(std::optional<StoredSaves>)> done);
// Sets every key to its text, all of them or, when one cannot be stored, none: then every key
// keeps what it held. False when not all were set or the storage did not answer.
void WriteGameSaves(QWebEngineProfile* profile, const QUrl& gameOrigin, const StoredSaves& saves,
                    std::function<void(bool)> done);
// Removes the keys; done gets those that were there and went, or nothing when the storage did
// not answer.
void RemoveGameSaves(QWebEngineProfile* profile, const QUrl& gameOrigin, const QStringList& keys,
                     std::function<void(std::optional<QStringList> removed)> done);

} // namespace saves
