#pragma once

class QObject;
class QWebEngineProfile;

namespace webhost {

// Makes the client's persistent browser profile, owned by parent: cookies and local storage
// under the user's data folder, the HTTP cache under the cache folder, so a player who
// logged in stays logged in across restarts. Its pages play Flash content. The application
// makes it once and hands it to those who host pages or clean its data; a second profile of
// the same storage in one process would fight the first over its files.
QWebEngineProfile* MakeClientWebProfile(QObject* parent);

} // namespace webhost
