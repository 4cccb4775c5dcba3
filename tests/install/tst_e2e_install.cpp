// The client as a player's installation has it: installed with the install rules into a
// prefix of its own, started from there, it shows the lobby and plays Flash with the
// emulator files it finds in the prefix's share folder.
#include "demoplatform.h"
#include "e2eharness.h"
#include "gamestage.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

class tst_E2eInstall : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void installedClientPlaysFlashInTheLobby();

private:
    QTemporaryDir m_prefix;
};

void tst_E2eInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const std::optional<QString> output =
        e2e::Run(QStringLiteral(VESK_CMAKE_COMMAND),
                 {QStringLiteral("--install"), QStringLiteral(VESK_BUILD_DIR),
                  QStringLiteral("--prefix"), m_prefix.path()},
                 120000);
    QVERIFY2(output, "cmake --install failed");
    const QDir prefix(m_prefix.path());
    QVERIFY(QFileInfo(prefix.filePath(QStringLiteral("bin/vesk"))).isExecutable());
    QVERIFY(QFileInfo::exists(prefix.filePath(QStringLiteral("share/vesk/ruffle/ruffle.js"))));
    // Nothing beside the program: what it finds, it finds where the package puts it.
    QVERIFY(!QFileInfo::exists(prefix.filePath(QStringLiteral("bin/ruffle"))));
}

void tst_E2eInstall::installedClientPlaysFlashInTheLobby()
{
    const DemoPlatform demo;
    QVERIFY(demo.IsRunning());
    QStringList environment = demo.ClientEnvironment();
    // An empty override is no override: the emulator must come from the installation.
    environment << QStringLiteral("VESK_RUFFLE_DIR=")
                << QStringLiteral("VESK_LANDING_PAGE_URL=") +
                       demo.Url(QStringLiteral("/flash/framed"));
    e2e::Client client(environment, {}, QDir(m_prefix.path()).filePath(QStringLiteral("bin/vesk")));
    const e2e::WindowId window = client.MainWindow();
    QVERIFY2(window != 0, qPrintable(client.Log()));

    // The lobby, at its picture's size.
    const QRect lobby = e2e::WindowGeometry(window);
    QCOMPARE(lobby.size(), QImage(QStringLiteral(VESK_SOURCE_DIR "/res/skin/194.png")).size());

    const QRect browserArea = e2e::kLobbyBrowserArea.translated(lobby.topLeft());
    const QRect stage = e2e::WaitForStage(browserArea, 300);
    QVERIFY2(stage.width() >= 300, qPrintable(client.Log()));
    QVERIFY(e2e::Animates(stage));
    QVERIFY(!client.Log().contains(QStringLiteral("no Flash emulator")));
}

QTEST_GUILESS_MAIN(tst_E2eInstall)
#include "tst_e2e_install.moc"
