// F8 and the menus' screenshot item save the game page as the player sees it, without the
// client's frame, into the game's folder among the user's pictures; the tray message that
// says so opens that folder. On a full disk nothing is left behind, not even an empty file.
#include "desktopbrowser.h"
#include "fulldisk.h"
#include "gamestage.h"
#include "lobbysession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where the game caption puts the hosted page: below the caption, inside a 2-pixel border.
const QPoint kPageOrigin(2, 28);

// How many pixels of the picture's area are the same on the screen at offset.
int SamePixels(const QImage& picture, const QRect& area, const QImage& screen, const QPoint& offset)
{
    int same = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            same += picture.pixel(x, y) == screen.pixel(x + offset.x(), y + offset.y());
    }
    return same;
}

} // namespace

class tst_E2eScreenshot : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void f8SavesTheGamePageAndTheMessageOpensTheFolder();
    void f8OnAFullDiskLeavesNoFile();

private:
    QStringList Screenshots() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<e2e::RecordingFileManager> m_fileManager;
    std::unique_ptr<e2e::LobbySession> m_lobby;
    QString m_gameFolder;
};

void tst_E2eScreenshot::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The pictures folder the desktop names, not a fixed one.
    const QString pictures = m_dir->filePath(QStringLiteral("图片"));
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QVERIFY(QDir().mkpath(config));
    QFile userDirs(config + QStringLiteral("/user-dirs.dirs"));
    QVERIFY(userDirs.open(QIODevice::WriteOnly));
    userDirs.write(QStringLiteral("XDG_PICTURES_DIR=\"%1\"\n").arg(pictures).toUtf8());
    userDirs.close();
    m_gameFolder = pictures + QStringLiteral("/Orvane");
    m_fileManager = std::make_unique<e2e::RecordingFileManager>(m_dir->path());
    QVERIFY(m_fileManager->IsInstalled());

    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void tst_E2eScreenshot::cleanup()
{
    m_lobby.reset();
    QFile::remove(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/user-dirs.dirs"));
}

QStringList tst_E2eScreenshot::Screenshots() const
{
    return QDir(m_gameFolder).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name);
}

void tst_E2eScreenshot::f8SavesTheGamePageAndTheMessageOpensTheFolder()
{
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    const QRect window = e2e::WindowGeometry(m_lobby->window);
    const QRect stage = e2e::WaitForStage(window, 600);
    QVERIFY2(stage.width() >= 600, "the game is not on screen");

    QVERIFY(e2e::PressKeys({QStringLiteral("F8")}));
    QTRY_COMPARE_WITH_TIMEOUT(Screenshots().size(), 1, 20000);
    const QImage screen = e2e::Screenshot();
    const QImage picture(m_gameFolder + u'/' + Screenshots().first(), "PNG");

    // Exactly the page's area of the window: the game's night sky, and the page's own top
    // rows where the caption is on screen.
    QCOMPARE(picture.size(), window.size() - QSize(4, 30));
    QVERIFY(e2e::CountColour(picture, picture.rect(), e2e::kSky) > 20000);
    const QRect topRows(0, 0, picture.width(), 20);
    const int pixels = topRows.width() * topRows.height();
    QVERIFY(SamePixels(picture, topRows, screen, window.topLeft() + kPageOrigin) >
            pixels * 99 / 100);
    QVERIFY(SamePixels(picture, topRows, screen, window.topLeft()) < pixels / 2);

    // Two at once keep both files, also within the same second.
    QVERIFY(e2e::PressKeys({QStringLiteral("F8"), QStringLiteral("F8")}));
    QTRY_COMPARE_WITH_TIMEOUT(Screenshots().size(), 3, 20000);

    // The tray message of the last one opens the folder.
    e2e::WindowId message = 0;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            for (const e2e::WindowId shown : e2e::VisibleWindows(m_lobby->client->Pid())) {
                if (shown != m_lobby->window)
                    message = shown;
            }
            return message != 0;
        }(),
        10000);
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(message).center()));
    QTRY_COMPARE_WITH_TIMEOUT(m_fileManager->OpenedFolders(), QStringList{m_gameFolder}, 10000);

    // Hidden, the game is not on screen and nothing is saved. The keys come in order, so once
    // the window is back, F8 has had its turn.
    QVERIFY(e2e::PressKeys({QStringLiteral("F9")}));
    QTRY_VERIFY(
        e2e::VisibleWindows(m_lobby->client->Pid(), QStringLiteral("KivoOrvane")).isEmpty());
    QVERIFY(e2e::PressKeys({QStringLiteral("F8"), QStringLiteral("F9")}));
    QTRY_COMPARE(e2e::VisibleWindows(m_lobby->client->Pid(), QStringLiteral("KivoOrvane")).size(),
                 1);
    QCOMPARE(Screenshots().size(), 3);
}

void tst_E2eScreenshot::f8OnAFullDiskLeavesNoFile()
{
    if (geteuid() != 0)
        QSKIP("a full disk of its own needs the rights to mount");
    // The client sees the disk only when it starts after the disk is there.
    m_lobby.reset();
    QVERIFY(QDir().mkpath(m_gameFolder));
    FullDisk disk(m_gameFolder);
    QVERIFY2(disk.Error().isEmpty(), qPrintable(disk.Error()));
    QVERIFY(disk.Fill());
    m_lobby = std::make_unique<e2e::LobbySession>();
    const QString failure = m_lobby->Start();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(
        e2e::EnterServer(m_lobby->demo, m_lobby->window, m_lobby->origin, QStringLiteral("S12")));
    QVERIFY2(e2e::WaitForStage(e2e::WindowGeometry(m_lobby->window), 600).width() >= 600,
             "the game is not on screen");

    QVERIFY(e2e::PressKeys({QStringLiteral("F8")}));

    QTRY_VERIFY_WITH_TIMEOUT(m_lobby->client->Log().contains(QStringLiteral("Screenshot not saved")),
                             20000);
    QCOMPARE(QDir(m_gameFolder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral(".filler")});
    // The client goes before the disk it writes to.
    m_lobby.reset();
}

QTEST_GUILESS_MAIN(tst_E2eScreenshot)
#include "tst_e2e_screenshot.moc"
