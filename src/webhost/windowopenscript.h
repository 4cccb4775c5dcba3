#pragma once

#include <QWebEngineScript>

namespace webhost {

// The script every document of every frame gets before the page's own scripts: window.open
// answers null when it opened no window inside the page. The client never opens one there (it
// takes the address into its own window or hands it to the desktop's browser), so a page
// learns what a blocked popup tells it; a frame of the page that it names is still answered.
QWebEngineScript WindowOpenScript();

} // namespace webhost
