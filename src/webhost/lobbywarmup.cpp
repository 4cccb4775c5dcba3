#include "webhost/lobbywarmup.h"

#include "flash/emulatorwarmup.h"
#include "webhost/navigationrules.h"

#include <QWebEnginePage>
#include <QWebEngineScript>

namespace webhost {

LobbyWarmup::LobbyWarmup(QWebEnginePage& page, const QString& voice)
    : m_page(page), m_script(flash::EmulatorWarmupScript(voice))
{
    connect(&page, &QWebEnginePage::loadFinished, this, &LobbyWarmup::AfterLoad);
}

// A game page compiles the emulator itself, and holding a second copy there would only cost
// memory while the game plays; the client's own pages (a failure, the page in between a
// renderer and the next) are no lobby.
void LobbyWarmup::AfterLoad(bool loaded)
{
    const QUrl address = m_page.url();
    if (loaded && !m_script.isEmpty() && IsWebAddress(address) &&
        !IsGamePageAddress(address.toString()))
        m_page.runJavaScript(m_script, QWebEngineScript::ApplicationWorld);
}

} // namespace webhost
