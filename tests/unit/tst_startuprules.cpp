/*
 * Pins down three start-up rules of mainwnd as plain functions of their arguments: where the lobby
 * window goes on a screen, whether the executable lies on the desktop, and what path a desktop
 * shortcut gets. No window is opened and no file is touched, so the paths need not exist.
 */
#include "mainwnd/startuprules.h"

#include <QTest>

class tst_StartupRules : public QObject {
    Q_OBJECT

private slots:
    void lobbyOrigin_data();
    void lobbyOrigin();
    void executableOnDesktop_data();
    void executableOnDesktop();
    void shortcutIsNamedAfterTheTitle();
};

void tst_StartupRules::lobbyOrigin_data()
{
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QPoint>("origin");

    // The origin is half of what the screen has over 1024×700: (1920 - 1024) / 2 = 448 and (1080 -
    // 700) / 2 = 190.
    QTest::newRow("full hd") << QSize(1920, 1080) << QPoint(448, 190);
    QTest::newRow("odd sizes truncate") << QSize(1281, 1025) << QPoint(128, 162);
    QTest::newRow("exact fit") << QSize(1024, 700) << QPoint(0, 0);
    // Truncation toward zero: -1/2 is 0, -3/2 is -1.
    QTest::newRow("one pixel short") << QSize(1023, 699) << QPoint(0, 0);
    QTest::newRow("smaller screen goes negative") << QSize(800, 600) << QPoint(-112, -50);
    // Both differences are -3, and -3 / 2 is -1. Halving by a right shift would give -2.
    QTest::newRow("odd and smaller") << QSize(1021, 697) << QPoint(-1, -1);
}

void tst_StartupRules::lobbyOrigin()
{
    QFETCH(QSize, screen);
    QFETCH(QPoint, origin);
    QCOMPARE(mainwnd::LobbyWindowOrigin(screen), origin);
}

void tst_StartupRules::executableOnDesktop_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<bool>("onDesktop");

    // Qt Test stores a plain literal in a row as a QString, which is why these fit the QString
    // columns.
    QTest::newRow("in the desktop folder") << "/home/p/Desktop/vesk"
                                           << "/home/p/Desktop" << true;
    QTest::newRow("elsewhere") << "/opt/vesk/vesk"
                               << "/home/p/Desktop" << false;
    // The folder that directly holds the executable has to be the desktop; a path that merely
    // begins with the desktop's is not enough.
    QTest::newRow("below the desktop folder") << "/home/p/Desktop/games/vesk"
                                              << "/home/p/Desktop" << false;
    QTest::newRow("letter case counts") << "/home/p/desktop/vesk"
                                        << "/home/p/Desktop" << false;
    // A bare name has no folder part to compare, so it counts as not being on the desktop.
    QTest::newRow("no separator never matches") << "vesk"
                                                << "" << false;
}

void tst_StartupRules::executableOnDesktop()
{
    QFETCH(QString, executable);
    QFETCH(QString, desktop);
    QFETCH(bool, onDesktop);
    QCOMPARE(mainwnd::ExecutableIsOnDesktop(executable, desktop), onDesktop);
}

void tst_StartupRules::shortcutIsNamedAfterTheTitle()
{
    QCOMPARE(mainwnd::DesktopShortcutPath(QStringLiteral("/home/p/Desktop"),
                                          QStringLiteral("KivoOrvane")),
             QStringLiteral("/home/p/Desktop/KivoOrvane.desktop"));
}

QTEST_GUILESS_MAIN(tst_StartupRules)
#include "tst_startuprules.moc"
