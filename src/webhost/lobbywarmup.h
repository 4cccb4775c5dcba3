#pragma once

#include <QObject>
#include <QString>

class QWebEnginePage;

namespace webhost {

// Prepares the Flash emulator while the page shows something other than a game: the player
// spends seconds in the lobby choosing a server, and the game page that follows in the same
// renderer process then finds the emulator's code compiled (flash::EmulatorWarmupScript).
class LobbyWarmup : public QObject {
    Q_OBJECT

public:
    // voice begins the lines of the client's own scripts in the page's console.
    LobbyWarmup(QWebEnginePage& page, const QString& voice);

private:
    void AfterLoad(bool loaded);

    QWebEnginePage& m_page;
    const QString m_script;
};

} // namespace webhost
