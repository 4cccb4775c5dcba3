/*
 * Drives the client's main window from its creation in the lobby through a game, the questions
 * asked on leaving, the menus and the teardown. Each test builds its own window and its own
 * recording shell, which notes the new instances and accounts the window asks for, while the web
 * profile, the settings, the key sharing and the demo server are common to all of them. A game is
 * entered either by emitting gamePageEntered, where the page does not matter, or through
 * EnterGame, which loads a real page. Every window is made with Create and ended with
 * DestroyWindow.
 */
#include "base/addresssettings.h"
#include "base/texttable.h"
#include "clienttestmain.h"
#include "demoplatform.h"
#include "mainwnd/dialogaccount.h"
#include "mainwnd/dialogselect.h"
#include "mainwnd/exitprompt.h"
#include "mainwnd/framerules.h"
#include "mainwnd/startuprules.h"
#include "mainwnd/veskdlg.h"
#include "menuwatcher.h"
#include "platform/account.h"
#include "platform/desktopentry.h"
#include "platform/playersettings.h"
#include "platform/sharedkeys.h"
#include "recordingshell.h"
#include "skin/menuex.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"
#include "skin/systemtray.h"
#include "webhost/dialogweb.h"
#include "webhost/hostpage.h"
#include "webhost/webbrowser2.h"
#include "webhost/webprofile.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <algorithm>

namespace {

// The exit questions on screen: the page's prompt in a message box, or the client's dialog.
QList<QWidget*> VisibleQuestions(const QWidget& window)
{
    QList<QWidget*> questions;
    // Dialogs are children of the window although they are windows of their own on screen, so this
    // search finds them. A question that was closed but not deleted is left out by the visibility
    // check.
    for (QWidget* child : window.findChildren<QWidget*>()) {
        if (child->isVisible() &&
            (qobject_cast<QMessageBox*>(child) || qobject_cast<CDialogSelect*>(child)))
            questions << child;
    }
    return questions;
}

// Loaded for its height, from which the expected place of the settings menu is worked out.
QImage MenuButtonPicture()
{
    QImage picture;
    skin::LoadSkinImage(&picture, IDB_MENU_BUTTON);
    return picture;
}

// point is in the window's own coordinates. The event is sent directly and handled before this
// returns, so its effect can be checked at once.
void MoveMouse(QWidget& window, const QPoint& point)
{
    QMouseEvent move(QEvent::MouseMove, point, window.mapToGlobal(point), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
}

// Used both to remove an old entry before the tests and to find the one the window writes.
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
    void hostileExitAnswersStillAsk_data();
    void hostileExitAnswersStillAsk();
    void gameExitWithoutPromptAsksOnceInTheDialog();
    void tooltipOnlyOverTheWindowButtons();
    void settingsAndTrayMenusShowTheClientsTexts();
    void aNamedAccountShowsItselfAndStartsOthers();
    void muteSilencesThePageAndShowsInTheTrayTip();

private:
    // A main window in game mode on the demo platform's game page of that server.
    bool EnterGame(CVeskDlg& dlg, const QString& server);

    std::unique_ptr<DemoPlatform> m_demo;
    QWebEngineProfile* m_profile = nullptr;
    // Declared before m_settings, so the settings object is gone before its folder is removed.
    QTemporaryDir m_settingsFolder;
    std::unique_ptr<PlayerSettings> m_settings;
    // Never started: the windows report to it, and it hands them nothing.
    platform::SharedKeys m_keys;
};

void tst_VeskDlg::initTestCase()
{
    m_profile = webhost::MakeClientWebProfile(platform::Account(), this);
    m_settings = std::make_unique<PlayerSettings>(m_settingsFolder.filePath("settings.conf"));
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
    // Has to come before any window is made and before any text from the table is compared.
    FillTextTable();
    // An entry left by an earlier run could otherwise satisfy writesTheDesktopEntry. The result is
    // ignored, as there may be none.
    QFile::remove(DesktopEntryPath());
}

void tst_VeskDlg::startsCentredBorderlessAndTitled()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // The expected place comes from the client's own rule and the primary screen's size, so the
    // test holds for any screen.
    const QPoint origin =
        mainwnd::LobbyWindowOrigin(QGuiApplication::primaryScreen()->geometry().size());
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
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));

    // The lobby picture with its buttons over it: the lanterns bring holes of their own.
    QImage lobby(dlg.size(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the picture's pixels are read.
        QPainter painter(&lobby);
        dlg.DrawFrame(painter);
    }
    QCOMPARE(lobby.size(), QSize(1024, 700));
    const QRegion mask = dlg.mask();
    int holes = 0;
    // Every third pixel in both directions is checked, which makes 342 by 234 points for the 1024
    // by 700 picture.
    for (int y = 0; y < lobby.height(); y += 3) {
        for (int x = 0; x < lobby.width(); x += 3) {
            // For an RGB32 picture pixel() gives full alpha, so kKeyColour has to carry it too for
            // the two to be equal.
            const bool key = lobby.pixel(x, y) == kKeyColour;
            holes += key;
            // Checked both ways: a key-coloured pixel must lie outside the mask, and any other
            // pixel inside it.
            QVERIFY2(mask.contains(QPoint(x, y)) != key,
                     qPrintable(QStringLiteral("at %1,%2").arg(x).arg(y)));
        }
    }
    // Without this the loop would also pass for a picture with no key colour and a mask with no
    // holes.
    QVERIFY(holes > 100);
    dlg.DestroyWindow();
}

void tst_VeskDlg::writesTheDesktopEntry()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());

    // Create alone has to write the entry; this test does not wait for the window to show.
    QFile entry(DesktopEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    const QString exec = platform::EscapeExecArgument(QCoreApplication::applicationFilePath());
    // The line breaks on both sides make this match the whole line, so an extra argument after the
    // path would fail.
    QVERIFY(text.contains(QStringLiteral("\nExec=") + exec + u'\n'));
    QVERIFY(text.contains(QStringLiteral("\nName=KivoOrvane\n")));

    // "\nIcon=" is 6 characters long, so iconAt is the first character of the path, which runs to
    // the next line break.
    const qsizetype iconAt = text.indexOf(QStringLiteral("\nIcon=")) + 6;
    const QString iconPath = text.mid(iconAt, text.indexOf(u'\n', iconAt) - iconAt);
    // A path that leads to no readable picture gives an empty size and fails here as well.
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
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());
    if (inGame) {
        // The signal stands in for the loading of a game page, so the window changes mode without
        // a server.
        emit dlg.findChild<CDialogWeb*>()->gamePageEntered();
        QTRY_VERIFY(dlg.IsInGame());
    }
    dlg.DestroyWindow();
    // Ending a game is followed by a new instance, which opens in the lobby; ending the lobby is
    // final.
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
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    if (byEscape) {
        // Escape counts only while the window itself has the keyboard focus.
        dlg.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dlg));
        // Having the window active is not enough, as a child such as the web view may hold the
        // focus within it.
        dlg.setFocus();
        QTRY_VERIFY(dlg.hasFocus());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    } else {
        dlg.close();
    }
    // Nothing is asked: the window goes and the event loop is told to end.
    QTRY_VERIFY(!dlg.isVisible());
    QVERIFY(VisibleQuestions(dlg).isEmpty());
    dlg.DestroyWindow();
    // DestroyWindow after an exit from the lobby must not start the client again.
    QCOMPARE(shell.newInstances, 0);
}

// Creates the window, loads the game page and waits until the page has loaded, the window is in
// game mode and it is maximized. It gives false when one of these fails to come within 20 seconds.
bool tst_VeskDlg::EnterGame(CVeskDlg& dlg, const QString& server)
{
    if (!dlg.Create() || !QTest::qWaitForWindowExposed(&dlg))
        return false;
    auto* web = dlg.findChild<CDialogWeb*>();
    // Once set it stays set, so documents that complete later under other addresses do not undo
    // it.
    bool loaded = false;
    // Only while this function runs: the flag lives on its stack.
    const QMetaObject::Connection watch = QObject::connect(
        web->Browser(), &CWebBrowser2::DocumentComplete, &dlg,
        [&](const QString& url) { loaded |= url.contains(QStringLiteral("game.php")); });
    // The server goes into the address as it stands, so a caller can append parameters:
    // "S12&logout=html" asks for /game.php?serverid=S12&logout=html.
    web->NavigateTo(m_demo->Url(QStringLiteral("/game.php?serverid=%1").arg(server)));
    const bool entered =
        QTest::qWaitFor([&] { return loaded && dlg.IsInGame() && dlg.isMaximized(); }, 20000);
    QObject::disconnect(watch);
    return entered;
}

void tst_VeskDlg::gameExitWithThePagesPromptAsksInAMessageBox()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(EnterGame(dlg, QStringLiteral("S12")));

    // Returns before the question is up, since the page has to be asked for its prompt first;
    // hence the wait below.
    dlg.OnCancel();
    QTRY_COMPARE(VisibleQuestions(dlg).size(), 1);
    auto* box = qobject_cast<QMessageBox*>(VisibleQuestions(dlg).first());
    QVERIFY(box);
    QCOMPARE(box->windowTitle(), QStringLiteral("是否退出游戏？"));
    QCOMPARE(box->text(), QStringLiteral("您确定要离开游戏吗？角色将在30秒后下线。"));
    // A second request while it is up brings the same question forward.
    dlg.OnCancel();
    // The very same box has to be the one on screen, so the second request neither replaces it nor
    // adds another.
    QCOMPARE(VisibleQuestions(dlg), QList<QWidget*>{box});
    QTRY_COMPARE(QApplication::activeWindow(), box);

    box->button(QMessageBox::No)->click();
    QTRY_VERIFY(VisibleQuestions(dlg).isEmpty());
    // No leaves the game running, and the next request asks afresh.
    QVERIFY(dlg.isVisible());

    dlg.OnCancel();
    QTRY_COMPARE(VisibleQuestions(dlg).size(), 1);
    qobject_cast<QMessageBox*>(VisibleQuestions(dlg).first())->button(QMessageBox::Yes)->click();
    QTRY_VERIFY(!dlg.isVisible());
    dlg.DestroyWindow();
    // Counted after DestroyWindow, so the answer Yes and the teardown together start one new
    // instance and not two.
    QCOMPARE(shell.newInstances, 1);
}

void tst_VeskDlg::hostileExitAnswersStillAsk_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<bool>("mayOutlastTheBound");
    // What the question shows; empty means the client's own dialog asks. An answer that takes
    // the page longer than the bound to hand over (ten megabytes, on a loaded machine) is not
    // waited for either, and the client's own dialog asks then.
    QTest::newRow("markup is shown as text")
        << QStringLiteral("html") << QStringLiteral("<b>再见</b><img src=\"/x.png\">") << false;
    // The expected text comes from the client's own function, so the rule for the cut is not
    // repeated here.
    QTest::newRow("ten megabytes are cut")
        << QStringLiteral("huge") << mainwnd::ExitPromptText(QString(10 * 1024 * 1024, u'x'))
        << true;
    QTest::newRow("alerts in a loop are silenced")
        << QStringLiteral("alertloop") << QString() << false;
    QTest::newRow("an endless loop is not waited for")
        << QStringLiteral("hang") << QString() << false;
}

void tst_VeskDlg::hostileExitAnswersStillAsk()
{
    QFETCH(QString, behaviour);
    QFETCH(QString, expectedText);
    QFETCH(bool, mayOutlastTheBound);
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    // The behaviour is appended to the server's number as a further parameter of the page's
    // address.
    QVERIFY(EnterGame(dlg, QStringLiteral("S12&logout=") + behaviour));

    dlg.OnCancel();
    QTRY_COMPARE(VisibleQuestions(dlg).size(), 1);
    QWidget* question = VisibleQuestions(dlg).first();
    // The client's own dialog is right when no text is expected, and is also accepted where the
    // page's answer may come too late.
    if (expectedText.isEmpty() || (mayOutlastTheBound && qobject_cast<CDialogSelect*>(question))) {
        QVERIFY(qobject_cast<CDialogSelect*>(question));
    } else {
        auto* box = qobject_cast<QMessageBox*>(question);
        QVERIFY(box);
        // As plain text the markup is shown letter by letter and its image is never asked for.
        QCOMPARE(box->textFormat(), Qt::PlainText);
        QCOMPARE(box->text(), expectedText);
        // A very long prompt must not push the box, and its buttons with it, off the screen.
        QVERIFY(box->width() <= dlg.screen()->availableGeometry().width());
    }
    // It is the player's to answer: it has the keyboard, and the page shows nothing over it.
    QTRY_COMPARE(QApplication::activeWindow(), question);
    const QWidgetList windows = QApplication::topLevelWidgets();
    // The question may itself be modal, and then it is the one window counted; any further one
    // would be a dialog of the page over it.
    QCOMPARE(
        std::count_if(windows.begin(), windows.end(),
                      [](QWidget* widget) { return widget->isVisible() && widget->isModal(); }),
        question->isModal() ? 1 : 0);
    // Ends the window with the question still unanswered, and in one case with the page still in
    // its endless loop.
    dlg.DestroyWindow();
}

void tst_VeskDlg::gameExitWithoutPromptAsksOnceInTheDialog()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    // This server's page offers no prompt of its own, unlike that of S12, so the client's dialog
    // asks.
    QVERIFY(EnterGame(dlg, QStringLiteral("S7")));

    // No twice, then Yes: one answer, one ending.
    for (int answer = 0; answer < 2; ++answer) {
        dlg.OnCancel();
        QTRY_COMPARE(VisibleQuestions(dlg).size(), 1);
        auto* dialog = qobject_cast<CDialogSelect*>(VisibleQuestions(dlg).first());
        QVERIFY(dialog);
        // Counts hidden dialogs as well, so repeated requests must not leave old ones behind.
        QCOMPARE(dlg.findChildren<CDialogSelect*>().size(), 1);
        dialog->reject();
        // Checked without a wait: the dialog is off the screen when reject returns.
        QVERIFY(VisibleQuestions(dlg).isEmpty());
        QVERIFY(dlg.isVisible());
    }
    dlg.OnCancel();
    QTRY_COMPARE(VisibleQuestions(dlg).size(), 1);
    auto* dialog = qobject_cast<CDialogSelect*>(VisibleQuestions(dlg).first());
    QVERIFY(dialog);
    dialog->accept();
    QTRY_VERIFY(!dlg.isVisible());
    // The dialog object still exists at this point, but its window must be gone.
    QVERIFY(!dialog->HasWindow());
    dlg.DestroyWindow();
    QCOMPARE(shell.newInstances, 1);
}

void tst_VeskDlg::tooltipOnlyOverTheWindowButtons()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(EnterGame(dlg, QStringLiteral("S12")));
    // The strips are laid out once the frame has its game shape.
    QTRY_COMPARE(dlg.mask(), QRegion(mainwnd::GameWindowRegion(dlg.size())));
    const QPoint strip = mainwnd::SysGroupPosition(dlg.width());

    // Each number is an x offset within the button strip that falls on one button; the strip's own
    // place depends on the window's width.
    const QList<std::pair<int, QString>> parts = {
        {14, TextMinimise}, {42, TextMaximise}, {72, TextClose}};
    // Mouse moves are delivered to the window directly: a real pointer would also meet the
    // tip window itself.
    for (const auto& [x, tip] : parts) {
        MoveMouse(dlg, strip + QPoint(x, 14));
        QCOMPARE(QToolTip::text(), tip);
    }
    // Anywhere else on the caption it goes.
    MoveMouse(dlg, QPoint(300, 14));
    // Qt hides a tip after a short delay, so this has to wait.
    QTRY_VERIFY(!QToolTip::isVisible());
    dlg.DestroyWindow();
}

void tst_VeskDlg::aNamedAccountShowsItselfAndStartsOthers()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(QStringLiteral("小号")), shell, *m_settings, m_profile,
                 m_keys, QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());
    QCOMPARE(dlg.windowTitle(), TextAppTitle + QStringLiteral(" - 小号"));
    // The tray's tip carries the account's name after the game's name, while the window's title
    // puts it after the application's.
    QCOMPARE(dlg.findChild<CSystemTray*>()->m_nid.szTip, TextGameName + QStringLiteral(" - 小号"));

    // The command goes in where the menus would send it, so no menu has to be opened.
    dlg.OnClientCommand(ID_CMD_NEW_ACCOUNT);
    auto* dialog = dlg.findChild<CDialogAccount*>();
    QVERIFY(dialog && dialog->isVisible());
    auto* name = dialog->findChild<QLineEdit*>();
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("startButton"));
    auto* problem = dialog->findChild<QLabel*>(QStringLiteral("problem"));
    // A refused name is explained in the dialog, which stays; spaces around a name are dropped.
    for (const QString& typed : {QString(), QStringLiteral("a/b"), QString(33, u'x')}) {
        name->setText(typed);
        start->click();
        QVERIFY(dialog->isVisible());
        QVERIFY(!problem->text().isEmpty());
    }
    name->setText(QStringLiteral("  bob "));
    start->click();
    QVERIFY(!dialog->isVisible());
    // One entry in the list also shows that the refused names started nothing.
    QCOMPARE(shell.startedAccounts, QStringList{QStringLiteral("bob")});
    dlg.DestroyWindow();
}

void tst_VeskDlg::settingsAndTrayMenusShowTheClientsTexts()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    emit dlg.findChild<CDialogWeb*>()->gamePageEntered();
    QTRY_VERIFY(dlg.isMaximized());
    QTRY_COMPARE(dlg.mask(), QRegion(mainwnd::GameWindowRegion(dlg.size())));
    // An empty text stands for a separator. Both menus have to give this same list, in which
    // hide/restore is at position 1.
    const QStringList expected = {TextMenuRefresh,    TextMenuHideRestore, TextMenuClearCache,
                                  TextMenuSaveManager,
                                  QString(),          TextMenuMute,        TextMenuHotkeys,
                                  TextMenuScreenshot, TextMenuFullScreen,  QString(),
                                  TextMenuZoomIn,     TextMenuZoomOut,     TextMenuZoomReset,
                                  QString(),          TextMenuNewAccount,  QString(),
                                  TextMenuExit};

    // The settings button's menu drops from its lower-left corner, moved left as far as it
    // must to stay on the screen.
    QStringList texts;
    QRect shown;
    // Set up before the click. The texts and the place are read before an item is chosen, as the
    // choice closes the menu.
    WhenMenuOpens([&](QMenu& menu) {
        texts = ItemTexts(menu);
        shown = menu.geometry();
        ChooseItem(menu, 1);
    });
    const QPoint button = mainwnd::MenuButtonPosition(dlg.width());
    // The offset of 10 by 10 puts the click inside the button and not on its edge.
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, button + QPoint(10, 10));
    QTRY_COMPARE(texts, expected);
    const QPoint corner =
        dlg.mapToGlobal(QPoint(button.x(), button.y() + MenuButtonPicture().height()));
    // QRect::right() is the last column inside the screen, hence the + 1 below. With a right of
    // 1919 and a menu 200 wide, 1720 is the furthest left edge that still fits.
    const int screenRight = dlg.screen()->geometry().right();
    QCOMPARE(shown.topLeft(),
             QPoint(std::min(corner.x(), screenRight + 1 - shown.width()), corner.y()));
    QTRY_VERIFY(!dlg.isVisible());

    // The tray's menu has the same items, hide/restore as its default, and brings the
    // hidden window back.
    QString defaultText;
    // Emptied, so that the comparison below cannot pass on the texts of the first menu.
    texts.clear();
    WhenMenuOpens([&](QMenu& menu) {
        texts = ItemTexts(menu);
        // A menu without a default item gives an empty text here, which fails the comparison
        // instead of ending the test with a null pointer.
        defaultText = menu.defaultAction() ? menu.defaultAction()->text() : QString();
        ChooseItem(menu, 1);
    });
    auto* tray = dlg.findChild<CSystemTray*>();
    QVERIFY(tray);
    tray->OnIconNotify(QSystemTrayIcon::Context);
    QCOMPARE(texts, expected);
    QCOMPARE(defaultText, TextMenuHideRestore);
    // The item that hid the window before now shows it again, as it acts on the window's present
    // state.
    QTRY_VERIFY(dlg.isVisible());
    dlg.DestroyWindow();
}

void tst_VeskDlg::muteSilencesThePageAndShowsInTheTrayTip()
{
    RecordingShell shell;
    CVeskDlg dlg(platform::Account(), shell, *m_settings, m_profile, m_keys,
                 QUrl(base::LandingPageUrl()));
    QVERIFY(dlg.Create());
    QVERIFY(QTest::qWaitForWindowExposed(&dlg));
    auto* tray = dlg.findChild<CSystemTray*>();
    auto* web = dlg.findChild<CDialogWeb*>();
    QVERIFY(tray && web && web->Browser());
    // The same page is watched throughout, as the commands below act on it without loading
    // another.
    const QWebEnginePage* page = web->Browser()->Page();
    QVERIFY(!page->isAudioMuted());

    dlg.OnClientCommand(ID_CMD_MUTE);
    // One command has to change three things together: the stored setting, the page's sound and
    // the tray's tip.
    QVERIFY(m_settings->Muted());
    QVERIFY(page->isAudioMuted());
    QCOMPARE(tray->m_nid.szTip, TextGameName + TextTrayMutedSuffix);

    // Turning the sound on again also leaves the shared settings as the other tests expect them.
    dlg.OnClientCommand(ID_CMD_MUTE);
    QVERIFY(!m_settings->Muted());
    QVERIFY(!page->isAudioMuted());
    QCOMPARE(tray->m_nid.szTip, TextGameName);

    // Hidden, the page is silent; shown again, it plays as the player chose.
    dlg.OnClientCommand(ID_CMD_HIDE_RESTORE);
    QVERIFY(!dlg.isVisible());
    QVERIFY(page->isAudioMuted());
    // Hiding silences the page but leaves the player's setting alone, and that is what showing the
    // window goes back to.
    QVERIFY(!m_settings->Muted());
    dlg.OnClientCommand(ID_CMD_HIDE_RESTORE);
    QVERIFY(dlg.isVisible());
    QVERIFY(!page->isAudioMuted());
    dlg.DestroyWindow();
}

VESK_CLIENT_TEST_MAIN(tst_VeskDlg)
#include "tst_veskdlg.moc"
