/*
 * Captures the game page, has it saved as a file and reports the outcome through the tray. Take
 * gives up early unless a game is on screen. After a success it remembers the folder, and a later
 * click on a tray message opens it through the shell.
 */
#include "mainwnd/screenshots.h"

#include "base/texttable.h"
#include "mainwnd/mainwndlog.h"
#include "mainwnd/screenshotfiles.h"
#include "platform/folders.h"
#include "platform/shell.h"
#include "skin/systemtray.h"
#include "webhost/dialogweb.h"

#include <QDateTime>

Screenshots::Screenshots(QWidget& window, CDialogWeb& web, CSystemTray& tray,
                         platform::Shell& shell)
    : m_window(window), m_web(web), m_tray(tray), m_shell(shell)
{
    connect(&m_tray, &CSystemTray::messageClicked, this, &Screenshots::OpenFolder);
}

void Screenshots::Take(bool inGame)
{
    if (!inGame) {
        qCDebug(lcMainWnd) << "No screenshot: no game page is shown";
        return;
    }
    // A hidden or minimised game is not what the player sees; a picture of it would surprise.
    if (!m_window.isVisible() || m_window.isMinimized()) {
        qCInfo(lcMainWnd) << "No screenshot: the game window is not on screen";
        return;
    }
    const QString folder = mainwnd::ScreenshotFolder(platform::PicturesFolder(), TextGameName);
    QString error;
    const QString path = mainwnd::SaveScreenshot(m_web.grab().toImage(), folder,
                                                 QDateTime::currentDateTime(), error);
    // An empty path is the only sign of failure; error then holds the reason.
    if (path.isEmpty()) {
        qCWarning(lcMainWnd) << "Screenshot not saved in" << folder << ":" << error;
        // Forgotten before the failure message shows, so a click on that message does not open the
        // folder of an earlier success.
        m_screenshotFolder.clear();
        m_tray.ShowMessage(TextScreenshotFailed, TextScreenshotFailedDetail.arg(folder), true);
        return;
    }
    qCDebug(lcMainWnd) << "Screenshot saved as" << path;
    m_screenshotFolder = folder;
    m_tray.ShowMessage(TextScreenshotSaved, TextScreenshotSavedDetail.arg(path), false);
}

void Screenshots::OpenFolder()
{
    // Empty until a picture has been saved and again after a failed save; a click then does
    // nothing.
    if (!m_screenshotFolder.isEmpty())
        m_shell.OpenFolder(m_screenshotFolder);
}
