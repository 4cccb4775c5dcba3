#include "base/clientmessages.h"
#include "base/texttable.h"
#include "clienttestmain.h"
#include "demoplatform.h"
#include "mainwnd/framerules.h"
#include "mainwnd/startuprules.h"
#include "mainwnd/veskdlg.h"
#include "menuwatcher.h"
#include "platform/desktopentry.h"
#include "platform/windowmessage.h"
#include "recordingshell.h"
#include "skin/menuex.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"
#include "webhost/webbrowser2.h"
#include "webhost/webprofile.h"

#include <QFile>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QToolTip>

namespace {

QString DesktopEntryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation) +
           QStringLiteral("/KivoOrvane.desktop");
}

} // namespace

class tst_VeskDlg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void startsCentredBorderlessAndTitled();
    void keyColourPixelsAreHolesInTheWindow();
    void writesTheDesktopEntry();
    void teardownRestartsOnlyInGame_data();
    void teardownRestartsOnlyInGame();
    void lobbyExitQuitsAtOnce_data();
    void lobbyExitQuitsAtOnce();
    void gameExitWithThePagesPromptAsksInAMessageBox();
    void gameExitWithoutPromptAsksOnceInTheDialog();
    void tooltipOnlyOverTheWindowButtons();
    void leavingGameModeBringsBackTheCentredLobby();
    void settingsAndTrayMenusShowTheClientsTexts();

private:
    // A main window in game mode on the demo platform's game page of that server.
    bool EnterGame(CVeskDlg& dlg, const QString& server);

    std::unique_ptr<DemoPlatform> m_demo;
    QWebEngineProfile* m_profile = nullptr;
};

void tst_VeskDlg::initTestCase()
{
    m_profile = MakeClientWebProfile(this);
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    FillTextTable();
    QFile::remove(DesktopEntryPath());
}

void tst_VeskDlg::startsCentredBorderlessAndTitled()
{
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    const QPoint origin = LobbyWindowOrigin(QGuiApplication::primaryScreen()->geometry().size());
    QCOMPARE(dlg.geometry(), QRect(origin, QSize(1024, 700)));
    QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(dlg.windowTitle(), QStringLiteral("KivoOrvane"));
    const QList<QSize> iconSizes = dlg.windowIcon().availableSizes();
    for (const int size : {16, 24, 32, 48, 64})
        QVERIFY(iconSizes.contains(QSize(size, size)));
    dlg.DestroyWindow();
}

void tst_VeskDlg::keyColourPixelsAreHolesInTheWindow()
{
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // The lobby picture with its buttons over it: the lanterns bring holes of their own.
    const QImage lobby = dlg.RenderFrame();
    QCOMPARE(lobby.size(), QSize(1024, 700));
    const QRegion mask = dlg.mask();
    int holes = 0;
    for (int y = 0; y < lobby.height(); y += 3) {
        for (int x = 0; x < lobby.width(); x += 3) {
            const bool key = lobby.pixel(x, y) == kKeyColour;
            holes += key;
            QVERIFY2(mask.contains(QPoint(x, y)) != key,
                     qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(holes > 100);
    dlg.DestroyWindow();
}

void tst_VeskDlg::writesTheDesktopEntry()
{
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(dlg.Create());

    QFile entry(DesktopEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    const QString exec = platform::EscapeExecArgument(QCoreApplication::applicationFilePath());
    QVERIFY(text.contains(QStringLiteral("\nExec=") + exec + u'\n'));
    QVERIFY(text.contains(QStringLiteral("\nName=KivoOrvane\n")));

    const qsizetype iconAt = text.indexOf(QStringLiteral("\nIcon=")) + 6;
    const QString iconPath = text.mid(iconAt, text.indexOf(u'\n', iconAt) - iconAt);
    QCOMPARE(QImage(iconPath).size(), QSize(64, 64));
    dlg.DestroyWindow();
}

void tst_VeskDlg::teardownRestartsOnlyInGame_data()
{
    QTest::addColumn<bool>("inGame");
    QTest::addColumn<int>("newInstances");
    QTest::newRow("lobby just ends") << false << 0;
    QTest::newRow("game restarts in the lobby") << true << 1;
}

void tst_VeskDlg::teardownRestartsOnlyInGame()
{
    QFETCH(bool, inGame);
    QFETCH(int, newInstances);

    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(dlg.Create());
    dlg.m_bInGame = inGame;
    dlg.DestroyWindow();
    QCOMPARE(shell.newInstances, newInstances);
    QVERIFY(!dlg.isVisible());
}

void tst_VeskDlg::lobbyExitQuitsAtOnce_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("close request") << false;
    QTest::newRow("Escape on the window") << true;
}

void tst_VeskDlg::lobbyExitQuitsAtOnce()
{
    QFETCH(bool, byEscape);
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (byEscape) {
        // Escape counts only while the window itself has the keyboard focus.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        dlg.setFocus();
        QTRY_VERIFY(dlg.hasFocus());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    } else {
        dlg.close();
    }
    // Nothing is asked: the window goes and the event loop is told to end.
    QTRY_VERIFY(!dlg.isVisible());
    QVERIFY(!dlg.m_dlgConfirm.isVisible());
    QVERIFY(dlg.findChildren<QMessageBox*>().isEmpty());
    dlg.DestroyWindow();
    QCOMPARE(shell.newInstances, 0);
}

bool tst_VeskDlg::EnterGame(CVeskDlg& dlg, const QString& server)
{
    if (!dlg.Create() || !QTest::qWaitForWindowExposed(&dlg))
        return false;
    dlg.m_bInGame = true;
    bool loaded = false;
    QObject::connect(
        dlg.m_dlgWeb.Browser(), &CWebBrowser2::DocumentComplete, &dlg,
        [&](const QString& url) { loaded |= url.contains(QStringLiteral("game.php")); });
    dlg.m_dlgWeb.NavigateTo(m_demo->Url(QStringLiteral("/game.php?serverid=%1").arg(server)));
    return QTest::qWaitFor([&] { return loaded; }, 20000);
}

void tst_VeskDlg::gameExitWithThePagesPromptAsksInAMessageBox()
{
    TextExitPrompt.clear();
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(EnterGame(dlg, QStringLiteral("S12")));

    const auto visibleBoxes = [&] {
        QList<QMessageBox*> boxes;
        for (QMessageBox* box : dlg.findChildren<QMessageBox*>()) {
            if (box->isVisible())
                boxes << box;
        }
        return boxes;
    };
    dlg.OnCancel();
    QTRY_COMPARE(visibleBoxes().size(), 1);
    QMessageBox* box = visibleBoxes().first();
    QCOMPARE(box->windowTitle(), QStringLiteral("是否退出游戏？"));
    QCOMPARE(box->text(), QStringLiteral("您确定要离开游戏吗？角色将在30秒后下线。"));
    // A second request while it is up asks nothing new, once the page has answered (within
    // its one-second bound).
    dlg.OnCancel();
    QTest::qWait(CWebBrowser2::kScriptAnswerBoundMs + 500);
    QCOMPARE(visibleBoxes().size(), 1);

    box->button(QMessageBox::No)->click();
    QTRY_VERIFY(visibleBoxes().isEmpty());
    QVERIFY(dlg.isVisible());

    dlg.OnCancel();
    QTRY_COMPARE(visibleBoxes().size(), 1);
    visibleBoxes().first()->button(QMessageBox::Yes)->click();
    QTRY_VERIFY(!dlg.isVisible());
    dlg.DestroyWindow();
    QCOMPARE(shell.newInstances, 1);
}

void tst_VeskDlg::gameExitWithoutPromptAsksOnceInTheDialog()
{
    TextExitPrompt.clear();
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(EnterGame(dlg, QStringLiteral("S7")));

    // No twice, then Yes: one answer, one ending.
    for (int answer = 0; answer < 2; ++answer) {
        dlg.OnCancel();
        QTRY_VERIFY(dlg.m_dlgConfirm.isVisible());
        QCOMPARE(dlg.findChildren<CDialogSelect*>().size(), 1);
        dlg.m_dlgConfirm.reject();
        QVERIFY(!dlg.m_dlgConfirm.isVisible());
        QVERIFY(dlg.isVisible());
    }
    dlg.OnCancel();
    QTRY_VERIFY(dlg.m_dlgConfirm.isVisible());
    QVERIFY(dlg.findChildren<QMessageBox*>().isEmpty());
    dlg.m_dlgConfirm.accept();
    QTRY_VERIFY(!dlg.isVisible());
    QVERIFY(!dlg.m_dlgConfirm.HasWindow());
    dlg.DestroyWindow();
    QCOMPARE(shell.newInstances, 1);
}

void tst_VeskDlg::tooltipOnlyOverTheWindowButtons()
{
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(EnterGame(dlg, QStringLiteral("S12")));
    // Through the real switch, so the strips are laid out in the game caption.
    dlg.m_bInGame = false;
    platform::PostMessage(&dlg, WM_CLIENT_COMMAND, 0, CMD_ENTER_GAME);
    QTRY_VERIFY(dlg.isMaximized());
    QTRY_COMPARE(dlg.m_btnSysGroup.GetBounds().size(), QSize(86, 28));
    const QRect strip = dlg.m_btnSysGroup.GetBounds();

    const QList<std::pair<int, QString>> parts = {{14, QStringLiteral("最小化")},
                                                  {42, QStringLiteral("最大化")},
                                                  {72, QStringLiteral("关闭")}};
    // The window's mouse moves run this rule; it is fed directly here, where a real pointer
    // would also meet the tip window itself.
    for (const auto& [x, tip] : parts) {
        dlg.UpdateTooltip(strip.topLeft() + QPoint(x, 14));
        QCOMPARE(QToolTip::text(), tip);
        QCOMPARE(dlg.m_strTipText, tip);
    }
    // Anywhere else on the caption it goes.
    dlg.UpdateTooltip(QPoint(300, 14));
    QTRY_VERIFY(!QToolTip::isVisible());
    dlg.DestroyWindow();
}

void tst_VeskDlg::leavingGameModeBringsBackTheCentredLobby()
{
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    const QRect lobby = dlg.geometry();

    platform::PostMessage(&dlg, WM_CLIENT_COMMAND, 0, CMD_ENTER_GAME);
    QTRY_VERIFY(dlg.isMaximized());
    QVERIFY(dlg.m_bInGame);
    QTRY_VERIFY(dlg.size() != lobby.size());
    QTRY_COMPARE(dlg.mask(), QRegion(GameWindowRegion(dlg.size())));

    platform::PostMessage(&dlg, WM_CLIENT_COMMAND, 0, CMD_LEAVE_GAME);
    QTRY_COMPARE(dlg.geometry(), lobby);
    QVERIFY(!dlg.m_bInGame);
    QVERIFY(dlg.isVisible());
    // The lobby frame is painted again, with its outline cut out.
    QTRY_VERIFY(!dlg.mask().contains(QPoint(2, 2)));
    dlg.DestroyWindow();
    QCOMPARE(shell.newInstances, 0);
}

void tst_VeskDlg::settingsAndTrayMenusShowTheClientsTexts()
{
    RecordingShell shell;
    CVeskDlg dlg(shell, m_profile);
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    platform::SendMessage(&dlg, WM_CLIENT_COMMAND, 0, CMD_ENTER_GAME);
    QTRY_VERIFY(dlg.isMaximized() && dlg.m_btnMenu.GetBounds().left() == dlg.width() - 138);
    const QStringList expected = {TextMenuRefresh, TextMenuHideRestore, TextMenuClearCache,
                                  QString(), TextMenuExit};

    // The settings button's menu drops from its lower-left corner, moved left as far as it
    // must to stay on the screen.
    QStringList texts;
    QRect shown;
    WhenMenuOpens([&](QMenu& menu) {
        texts = ItemTexts(menu);
        shown = menu.geometry();
        ChooseItem(menu, 1);
    });
    dlg.OnMultiButton(reinterpret_cast<std::uintptr_t>(&dlg.m_btnMenu), 0);
    QCOMPARE(texts, expected);
    const QRect button = dlg.m_btnMenu.GetBounds();
    const QPoint corner = dlg.mapToGlobal(QPoint(button.left(), button.top() + button.height()));
    const int screenRight = dlg.screen()->geometry().right();
    QCOMPARE(shown.topLeft(),
             QPoint(std::min(corner.x(), screenRight + 1 - shown.width()), corner.y()));
    QTRY_VERIFY(!dlg.isVisible());

    // The tray's menu has the same items, hide/restore as its default, and brings the
    // hidden window back.
    QString defaultText;
    WhenMenuOpens([&](QMenu& menu) {
        texts = ItemTexts(menu);
        defaultText = menu.defaultAction() ? menu.defaultAction()->text() : QString();
        ChooseItem(menu, 1);
    });
    QCOMPARE(dlg.m_tray.OnIconNotify(IDR_POPUP_MENU, WM_RBUTTONUP), 1);
    QCOMPARE(texts, expected);
    QCOMPARE(defaultText, TextMenuHideRestore);
    QTRY_VERIFY(dlg.isVisible());
    dlg.DestroyWindow();
}

VESK_CLIENT_TEST_MAIN(tst_VeskDlg)
#include "tst_veskdlg.moc"
#include "webhost/webprofile.h"
