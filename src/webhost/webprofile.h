#pragma once

class QWebEngineProfile;

// The one persistent browser profile of the client: cookies and local storage under the
// user's data folder, the HTTP cache under the cache folder, so a player who logged in
// stays logged in across restarts. Its pages play Flash content.
QWebEngineProfile* ClientWebProfile();
