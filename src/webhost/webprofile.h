#pragma once

class QObject;
class QWebEngineProfile;

namespace platform {
class Account;
}

namespace webhost {

// Makes the account's persistent browser profile, owned by parent: cookies and local storage
// under the account's data folder, the HTTP cache under its cache folder, so a player who
// logged in stays logged in across restarts. Its pages play Flash content. The application
// makes it once and hands it to those who host pages or clean its data; a second profile of
// the same storage in one process would fight the first over its files.
QWebEngineProfile* MakeClientWebProfile(const platform::Account& account, QObject* parent);

} // namespace webhost
