/*
 * Saves a picture of the game page and reports the outcome through a tray message.
 * m_screenshotFolder links the two methods: it is set after a success and emptied after a failure,
 * and a click on the message opens it.
 */
#include "mainwnd/veskdlg.h"

#include "base/clientmessages.h"
#include "base/texttable.h"
#include "mainwnd/mainwndlog.h"
#include "mainwnd/screenshotfiles.h"
#include "platform/folders.h"
#include "platform/shell.h"

#include <QDateTime>

void CVeskDlg::TakeScreenshot()
{
    if (!m_bInGame) {
        qCDebug(lcMainWnd) << "No screenshot: no game page is shown";
        return;
    }
    // A hidden or minimised game is not what the player sees; a picture of it would surprise.
    if (!isVisible() || isMinimized()) {
        qCInfo(lcMainWnd) << "No screenshot: the game window is not on screen";
        return;
    }
    const QString folder = mainwnd::ScreenshotFolder(platform::PicturesFolder(), TextGameName);
    QString error;
    // Only the page is grabbed, so the skin frame is not in the picture.
    const QString path = mainwnd::SaveScreenshot(m_dlgWeb.grab().toImage(), folder,
                                                 QDateTime::currentDateTime(), error);
    if (path.isEmpty()) {
        qCWarning(lcMainWnd) << "Screenshot not saved in" << folder << ":" << error;
        // A click on the failure message must not open the folder of an earlier picture.
        m_screenshotFolder.clear();
        m_tray.ShowMessage(TextScreenshotFailed, TextScreenshotFailedDetail.arg(folder), true);
        return;
    }
    qCDebug(lcMainWnd) << "Screenshot saved as" << path;
    // Set before the message appears, so a click on it finds the folder.
    m_screenshotFolder = folder;
    m_tray.ShowMessage(TextScreenshotSaved, TextScreenshotSavedDetail.arg(path), false);
}

void CVeskDlg::OpenScreenshotFolder()
{
    if (!m_screenshotFolder.isEmpty())
        m_shell.OpenFolder(m_screenshotFolder);
}
