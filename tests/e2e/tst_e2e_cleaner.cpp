#include "bytetree.h"
#include "cleaner/removalwalks.h"
#include "demoplatform.h"
#include "e2eharness.h"
#include "gamestage.h"
#include "skin/menuex.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>
#include <QUrlQuery>

namespace {

const QString kCleanerTitle = QStringLiteral("缓存清理工具");
// On the demo landing page, inside the browser area: the guest login link of the login box,
// and the button of the greeting that replaces the box once a player is logged in.
const QPoint kGuestLink(42, 214);
const QPoint kGreetingEnterButton(105, 179);
// The cleaner's two boxes, in its window.
const QPoint kBrowserBox(20, 19);
const QPoint kFlashBox(175, 19);

// Files of the engine's disk cache that hold fetched pages; the index files are the cache's
// own bookkeeping, which the engine writes back at once.
QStringList CachedEntries()
{
    const QString folder = qEnvironmentVariable("XDG_CACHE_HOME") + QStringLiteral("/vesk/browser");
    QStringList entries;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.contains(QStringLiteral("/index")))
            entries << path;
    }
    return entries;
}

// The files among these that are still there. A clean is judged by the entries it found:
// the engine may cache what the page asks for afterwards, such as its icon, which it fetches
// late.
QStringList StillThere(const QStringList& files)
{
    QStringList there = files;
    there.removeIf([](const QString& file) { return !QFile::exists(file); });
    return there;
}

QString FlashFolder()
{
    return QDir::homePath() + QStringLiteral("/.macromedia/Flash_Player");
}

bool WriteFile(const QString& relativePath)
{
    const QString path = FlashFolder() + u'/' + relativePath;
    QFile file(path);
    return QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) &&
           file.write("saved") == 5;
}

// A save below more folders than a path of the system's limit can name: "dd/" 1,500 times.
constexpr int kDeepLevels = 1500;
const QByteArray kDeepStart = "#SharedObjects/RND123/deep";

QString BackupsFolder()
{
    return e2e::ProfileFolder() + QStringLiteral("/save-backups");
}

// The deep save's bytes below root, or "(missing)".
QByteArray ReadDeepSave(const QString& root)
{
    return ReadInDeepChain(QFile::encodeName(root + u'/') + kDeepStart, kDeepLevels, "dd",
                           "localhost/deepsave.sol");
}

bool WriteDeepSave()
{
    const QString start = FlashFolder() + u'/' + QFile::decodeName(kDeepStart);
    if (!QDir().mkpath(start))
        return false;
    const int bottom = OpenDeepChain(QFile::encodeName(start), kDeepLevels, "dd", true);
    const bool made = bottom >= 0 && mkdirat(bottom, "localhost", 0755) == 0 &&
                      MakeFileAt(bottom, "localhost/deepsave.sol", "deep");
    if (bottom >= 0)
        close(bottom);
    return made;
}

} // namespace

class tst_E2eCleaner : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void cleanerEmptiesTheCachesAndKeepsTheLogin();
    void flashSavesOfTheResourceHostGo();

private:
    void StartClient(const QStringList& environment = {});
    // Opens the cleaner from the tray menu, clicks the boxes given, confirms with "yes" and
    // starts.
    void CleanFromTheTrayMenu(const QList<QPoint>& boxesToClick);
    // The saves the demo's saves page last reported, sorted.
    QStringList ReportedSaves() const;
    // Matched on the exact title: xdotool's name pattern does not compare CJK text reliably.
    QList<e2e::WindowId> CleanerWindows() const;

    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<e2e::Client> m_client;
    e2e::WindowId m_window = 0;
    QPoint m_origin;
};

void tst_E2eCleaner::init()
{
    // Deeper than a path can name: these go name by name.
    cleaner::CleanerRemoval().DeleteFolderTree(QFile::encodeName(FlashFolder()));
    cleaner::CleanerRemoval().DeleteFolderTree(QFile::encodeName(BackupsFolder()));
    QVERIFY(WriteDeepSave());
    for (const char* path :
         {"#SharedObjects/K3X9/localhost/orvane.sol",
          "macromedia.com/support/flashplayer/sys/#localhost/settings.sol",
          "#SharedObjects/K3X9/other.example/keep.sol",
          "#SharedObjects/K3X9/localhost0/neighbour.sol",
          "#SharedObjects/K3X9/evillocalhost.example/neighbour.sol", "loose.txt"})
        QVERIFY(WriteFile(QString::fromLatin1(path)));

    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
}

void tst_E2eCleaner::StartClient(const QStringList& environment)
{
    m_client = std::make_unique<e2e::Client>(m_demo->ClientEnvironment() + environment);
    m_window = m_client->MainWindow();
    QVERIFY(m_window != 0);
    m_origin = e2e::WindowGeometry(m_window).topLeft();
    QTRY_VERIFY_WITH_TIMEOUT(e2e::TrayIcon(m_client->Pid()) != 0, 40000);
    QTRY_VERIFY_WITH_TIMEOUT(e2e::ChangedLobbyPixels(e2e::Screenshot(), m_origin) > 1000, 30000);
}

void tst_E2eCleaner::cleanup()
{
    m_client.reset();
    m_demo.reset();
}

void tst_E2eCleaner::CleanFromTheTrayMenu(const QList<QPoint>& boxesToClick)
{
    // The tray menu's clear-cache item opens the cleaner.
    const QRect menu = e2e::OpenTrayMenu(m_client->Pid(), m_window);
    QVERIFY(menu.isValid());
    QVERIFY(e2e::ClickAt(e2e::MenuItemPoint(menu, ID_CMD_CLEAR_CACHE)));
    QList<e2e::WindowId> cleaners;
    QTRY_COMPARE_WITH_TIMEOUT((cleaners = CleanerWindows()).size(), 1, 20000);
    const e2e::WindowId cleaner = cleaners.first();
    QTRY_VERIFY(e2e::WindowGeometry(cleaner).width() > 200);
    const QPoint dialog = e2e::WindowGeometry(cleaner).topLeft();

    for (const QPoint& box : boxesToClick)
        QVERIFY(e2e::ClickAt(dialog + box));
    // The edit box keeps the last confirmed word; it is typed afresh.
    QVERIFY(e2e::ClickAt(dialog + QPoint(100, 110)));
    QVERIFY(e2e::Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                          QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("yes")}));
    QVERIFY(e2e::ClickAt(dialog + QPoint(232, 109)));
}

QStringList tst_E2eCleaner::ReportedSaves() const
{
    const QString prefix = QStringLiteral("GET /flash/saves/report?");
    const QStringList requests = m_demo->Requests();
    for (auto request = requests.crbegin(); request != requests.crend(); ++request) {
        if (request->startsWith(prefix))
            return QUrlQuery(request->mid(prefix.size()))
                .queryItemValue(QStringLiteral("keys"), QUrl::FullyDecoded)
                .split(u' ', Qt::SkipEmptyParts);
    }
    return {};
}

QList<e2e::WindowId> tst_E2eCleaner::CleanerWindows() const
{
    QList<e2e::WindowId> windows = e2e::VisibleWindows(m_client->Pid());
    windows.removeIf(
        [](e2e::WindowId window) { return e2e::WindowTitle(window) != kCleanerTitle; });
    return windows;
}

void tst_E2eCleaner::cleanerEmptiesTheCachesAndKeepsTheLogin()
{
    StartClient();
    if (QTest::currentTestFailed())
        return;
    // The player logs in and the engine has cached the platform's pages.
    const QPoint browser = m_origin + e2e::kLobbyBrowserArea.topLeft();
    QVERIFY(e2e::ClickUntilRequested(*m_demo, browser + kGuestLink,
                                     QStringLiteral("GET /lander/guest")));
    QTRY_VERIFY_WITH_TIMEOUT(!CachedEntries().isEmpty(), 20000);
    const QStringList cached = CachedEntries();

    CleanFromTheTrayMenu({kBrowserBox});
    if (QTest::currentTestFailed())
        return;

    QTRY_VERIFY2_WITH_TIMEOUT(StillThere(cached).isEmpty(),
                              qPrintable(StillThere(cached).join(u' ')), 20000);
    // Only the resource host's folders went, wherever they lay; sites whose names merely
    // contain the host keep theirs.
    QTRY_VERIFY(!QFile::exists(FlashFolder() + QStringLiteral("/#SharedObjects/K3X9/localhost")));
    QVERIFY(!QFile::exists(FlashFolder() +
                           QStringLiteral("/macromedia.com/support/flashplayer/sys/#localhost")));
    for (const char* kept : {"#SharedObjects/K3X9/other.example/keep.sol",
                             "#SharedObjects/K3X9/localhost0/neighbour.sol",
                             "#SharedObjects/K3X9/evillocalhost.example/neighbour.sol"})
        QVERIFY2(QFile::exists(FlashFolder() + u'/' + QString::fromLatin1(kept)), kept);
    QVERIFY(QFile::exists(FlashFolder() + QStringLiteral("/loose.txt")));
    // The save below a path longer than the system's limit went too, once the backup held it.
    QTRY_COMPARE_WITH_TIMEOUT(ReadDeepSave(FlashFolder()), QByteArray("(missing)"), 20000);
    const QStringList backups = QDir(BackupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(backups.size(), 1);
    QCOMPARE(ReadDeepSave(BackupsFolder() + u'/' + backups.first() + QStringLiteral("/flashplayer")),
             QByteArray("deep"));
    // The wait dialog (of the same title) goes once the work is done; the cleaner stays open.
    QTRY_COMPARE_WITH_TIMEOUT(CleanerWindows().size(), 1, 20000);

    // The player is still logged in: after a reload the greeting's button takes them in.
    const int landings = m_demo->CountRequests(QStringLiteral("GET /lander/wex"));
    QVERIFY(e2e::Xdotool({QStringLiteral("key"), QStringLiteral("F5")}));
    QTRY_VERIFY_WITH_TIMEOUT(m_demo->CountRequests(QStringLiteral("GET /lander/wex")) > landings,
                             20000);
    QVERIFY(e2e::ClickUntilRequested(*m_demo, browser + kGreetingEnterButton,
                                     QStringLiteral("GET /game.php?serverid=S12&uid=5")));
}

void tst_E2eCleaner::flashSavesOfTheResourceHostGo()
{
    // The game saves under its resource host; the page holds a save of another site besides.
    const QString gameSave = QStringLiteral("localhost/flash/orvane.swf/vesk_demo");
    const QString otherSave = QStringLiteral("other.example/flash/x.swf/save");
    StartClient({QStringLiteral("VESK_LANDING_PAGE_URL=") +
                 m_demo->Url(QStringLiteral("/flash/saves?seed=") + otherSave)});
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(ReportedSaves(), QStringList({gameSave, otherSave}), 40000);

    // The browser clean leaves the saves alone: the page reports no change after it.
    QTRY_VERIFY_WITH_TIMEOUT(!CachedEntries().isEmpty(), 20000);
    const QStringList cached = CachedEntries();
    CleanFromTheTrayMenu({kBrowserBox, kFlashBox});
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY2_WITH_TIMEOUT(StillThere(cached).isEmpty(),
                              qPrintable(StillThere(cached).join(u' ')), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(CleanerWindows().size(), 1, 20000);
    QVERIFY(!QTest::qWaitFor(
        [&] {
            return ReportedSaves() != QStringList({gameSave, otherSave});
        },
        1500));

    // The Flash clean takes the game's save and leaves the other site's. The page that reports
    // it was open through both cleans: it still reaches the network.
    CleanFromTheTrayMenu({kBrowserBox, kFlashBox});
    if (QTest::currentTestFailed())
        return;
    QTRY_COMPARE_WITH_TIMEOUT(ReportedSaves(), QStringList({otherSave}), 20000);
}

QTEST_GUILESS_MAIN(tst_E2eCleaner)
#include "tst_e2e_cleaner.moc"
