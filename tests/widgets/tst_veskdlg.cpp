#include "app/texttable.h"
#include "clienttestmain.h"
#include "mainwnd/startuprules.h"
#include "mainwnd/veskdlg.h"
#include "platform/desktopentry.h"
#include "recordingshell.h"
#include "skin/skinids.h"
#include "skin/skinimage.h"

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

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
};

void tst_VeskDlg::initTestCase()
{
    FillTextTable();
    QFile::remove(DesktopEntryPath());
}

void tst_VeskDlg::startsCentredBorderlessAndTitled()
{
    RecordingShell shell;
    CVeskDlg dlg(shell);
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
    CVeskDlg dlg(shell);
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
    CVeskDlg dlg(shell);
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
    CVeskDlg dlg(shell);
    QVERIFY(dlg.Create());
    dlg.m_bInGame = inGame;
    dlg.DestroyWindow();
    QCOMPARE(shell.newInstances, newInstances);
    QVERIFY(!dlg.isVisible());
}

VESK_CLIENT_TEST_MAIN(tst_VeskDlg)
#include "tst_veskdlg.moc"
