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
// memory while the game plays.
void LobbyWarmup::AfterLoad(bool loaded)
{
    if (loaded && !m_script.isEmpty() && !IsGamePageAddress(m_page.url().toString()))
        m_page.runJavaScript(m_script, QWebEngineScript::ApplicationWorld);
}

} // namespace webhost
