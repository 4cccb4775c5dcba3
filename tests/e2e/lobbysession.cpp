#include "lobbysession.h"

#include <QTest>

namespace e2e {

QString LobbySession::Start(const QStringList& extraEnvironment)
{
    if (!demo.IsRunning())
        return QStringLiteral("the demo platform did not start");
    client = std::make_unique<Client>(demo.ClientEnvironment() + extraEnvironment);
    window = client->MainWindow();
    if (window == 0)
        return QStringLiteral("the lobby window did not appear");
    origin = WindowGeometry(window).topLeft();
    // The page is on screen once the browser area stops showing the bare lobby picture.
    if (!QTest::qWaitFor([&] { return ChangedLobbyPixels(Screenshot(), origin) > 1000; }, 30000))
        return QStringLiteral("the landing page did not show in the lobby");
    return {};
}

} // namespace e2e
