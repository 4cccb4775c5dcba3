#include "base/addresssettings.h"
#include "bytetree.h"
#include "cleaner/cacheremoval.h"
#include "cleaner/cleanuprun.h"
#include "cleaner/flashsaves.h"
#include "clienttestmain.h"
#include "platform/folders.h"
#include "removallog.h"
#include "platform/account.h"
#include "webhost/webprofile.h"

#include <QDir>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

// The clean-ups behind the cleaner's two boxes, run as the cleaner runs them.
class tst_CacheRemovalCleanups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void runKeepsTheOrderAndTheThreadOfEachStep();
    void cleanFlashDataRemovesOnlyTheResourceHostFolders();
    void cleanFlashDataWithoutDataFolderDoesNothing();
    void cleanBrowserCacheEmptiesTheCacheFolderAndKeepsTheLogin();
    void flashSavesGoOnlyFromTheGameOriginAndOnlyTheHosts();

private:
    // Runs steps as the cleaner does and waits for the end.
    static bool RunToTheEnd(cleaner::CleanupSteps steps);
    // Runs script in an empty page of origin in the client's profile; what it returns.
    QVariant RunInOrigin(const QUrl& origin, const QString& script);

    QWebEngineProfile* m_profile = nullptr;
};

QVariant tst_CacheRemovalCleanups::RunInOrigin(const QUrl& origin, const QString& script)
{
    QWebEnginePage page(m_profile);
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(QString(), origin);
    if (!loaded.wait(10000))
        return {};
    QVariant result;
    bool answered = false;
    page.runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& value) {
        result = value;
        answered = true;
    });
    (void)QTest::qWaitFor([&] { return answered; }, 10000);
    return result;
}

void tst_CacheRemovalCleanups::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("vesk.cleaner.debug=true"));
    m_profile = webhost::MakeClientWebProfile(platform::Account(), this);
}

bool tst_CacheRemovalCleanups::RunToTheEnd(cleaner::CleanupSteps steps)
{
    CCleanupRun run;
    QSignalSpy finished(&run, &CCleanupRun::finished);
    run.Start(std::move(steps));
    return (finished.size() == 1 || finished.wait(10000)) && !run.IsRunning();
}

void tst_CacheRemovalCleanups::runKeepsTheOrderAndTheThreadOfEachStep()
{
    using RunsOn = cleaner::CleanupStep::RunsOn;
    QList<std::pair<int, bool>> ran; // step, on the UI thread; written by one step at a time
    const auto step = [&ran](int index, RunsOn runsOn) {
        const auto record = [&ran, index] {
            ran.append({index, QThread::currentThread() == qApp->thread()});
        };
        if (runsOn == RunsOn::WorkerThread)
            return cleaner::CleanupStep{runsOn, record};
        return cleaner::CleanupStep{runsOn, {}, [record](const cleaner::CleanupStep::Done& done) {
                                        record();
                                        done();
                                    }};
    };
    CCleanupRun run;
    QSignalSpy finished(&run, &CCleanupRun::finished);

    QVERIFY(run.Start({step(0, RunsOn::WorkerThread), step(1, RunsOn::UiThread),
                       step(2, RunsOn::WorkerThread), step(3, RunsOn::WorkerThread),
                       step(4, RunsOn::UiThread)}));
    QVERIFY(run.IsRunning());
    QVERIFY(!run.Start({step(9, RunsOn::UiThread)}));
    QVERIFY(finished.wait(10000));

    const QList<std::pair<int, bool>> expected = {
        {0, false}, {1, true}, {2, false}, {3, false}, {4, true}};
    QCOMPARE(ran, expected);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!run.IsRunning());

    // Nothing to do ends at once.
    QVERIFY(run.Start({}));
    QCOMPARE(finished.size(), 2);
}

void tst_CacheRemovalCleanups::cleanFlashDataRemovesOnlyTheResourceHostFolders()
{
    const QByteArray host = base::ResourceHost().toUtf8();
    ByteTree data(QFile::encodeName(platform::FlashDataFolder()));
    data.File("#SharedObjects/K2X9/" + host + "/game.swf/save.sol");
    data.File("macromedia.com/support/flashplayer/sys/#" + host + "/settings.sol");
    data.File("#SharedObjects/K2X9/other.example.net/o.sol");
    data.File("macromedia.com/support/flashplayer/sys/settings.sol");
    data.File(host + ".sol");
    QVERIFY(data.Ok());
    const auto removeData =
        qScopeGuard([] { QDir(platform::FlashDataFolder()).removeRecursively(); });

    QVERIFY(RunToTheEnd(cleaner::CleanFlashData(m_profile)));

    QVERIFY(!ByteTree::Exists(data.Path("#SharedObjects/K2X9/" + host)));
    QVERIFY(!ByteTree::Exists(data.Path("macromedia.com/support/flashplayer/sys/#" + host)));
    QVERIFY(ByteTree::Exists(data.Path("#SharedObjects/K2X9/other.example.net/o.sol")));
    QVERIFY(ByteTree::Exists(data.Path("macromedia.com/support/flashplayer/sys/settings.sol")));
    QVERIFY(ByteTree::Exists(data.Path(host + ".sol")));
}

void tst_CacheRemovalCleanups::cleanFlashDataWithoutDataFolderDoesNothing()
{
    const QString macromedia = QDir::homePath() + QStringLiteral("/.macromedia");
    QDir(macromedia).removeRecursively();
    const RemovalLog log;

    QVERIFY(RunToTheEnd(cleaner::CleanFlashData(m_profile)));

    QVERIFY(!QFileInfo::exists(macromedia));
    QVERIFY(RemovalLog::Paths().isEmpty());
}

void tst_CacheRemovalCleanups::cleanBrowserCacheEmptiesTheCacheFolderAndKeepsTheLogin()
{
    QWebEngineProfile* profile = m_profile;
    QVERIFY(!profile->cachePath().isEmpty());
    ByteTree cache(QFile::encodeName(profile->cachePath()));
    cache.File("Cache/Cache_Data/9c3e_0");
    cache.File("Cache/Cache_Data/4f2a_0", 0444);
    cache.File("Code Cache/js/77ab_0");
    ByteTree storage(QFile::encodeName(profile->persistentStoragePath()));
    storage.File("vesk-login-marker");
    QVERIFY(cache.Ok() && storage.Ok());
    const auto removeMarker = qScopeGuard([&] { QFile::remove(storage.Made().last()); });

    QVERIFY(RunToTheEnd(cleaner::CleanBrowserCache(m_profile)));

    QVERIFY(ByteTree::Exists(cache.Root()));
    for (const char* entry : {"Cache/Cache_Data/9c3e_0", "Cache/Cache_Data/4f2a_0", "Code Cache"})
        QVERIFY2(!ByteTree::Exists(cache.Path(entry)), entry);
    QVERIFY(ByteTree::Exists(storage.Path("vesk-login-marker")));
}

void tst_CacheRemovalCleanups::flashSavesGoOnlyFromTheGameOriginAndOnlyTheHosts()
{
    const QUrl game(QStringLiteral("http://127.0.0.1:18977"));
    const QUrl otherSite(QStringLiteral("http://localhost:18977"));
    const QString seed =
        QStringLiteral("['127.0.0.1/flash/orvane.swf/vesk_demo', 'res.127.0.0.1.cdn/a/b/#c/d',"
                       " '127.0.0.1/x.swf/s', 'other.example/flash/x.swf/save', 'plain-key',"
                       " 'other.example/127.0.0.1/s', '127.0.0.10/x.swf/s',"
                       " 'CDN.other.example/y.swf/s']"
                       ".forEach(function (key) { localStorage.setItem(key, 'saved'); }); true");
    QCOMPARE(RunInOrigin(game, seed), QVariant(true));
    QCOMPARE(RunInOrigin(otherSite, seed), QVariant(true));
    const QString keys = QStringLiteral("Object.keys(localStorage).sort()");
    const RemovalLog log;

    QVERIFY(RunToTheEnd({cleaner::RemoveFlashSaves(m_profile, game, QStringLiteral("127.0.0.1"))}));

    // Only keys whose host part names the host go; a path or a longer name that merely
    // contains it stays.
    QCOMPARE(RunInOrigin(game, keys).toStringList(),
             QStringList(
                 {QStringLiteral("127.0.0.10/x.swf/s"), QStringLiteral("CDN.other.example/y.swf/s"),
                  QStringLiteral("other.example/127.0.0.1/s"),
                  QStringLiteral("other.example/flash/x.swf/save"), QStringLiteral("plain-key"),
                  QStringLiteral("res.127.0.0.1.cdn/a/b/#c/d")}));
    QCOMPARE(RunInOrigin(otherSite, keys).toStringList().size(), 8);
    QCOMPARE(RemovalLog::Paths().size(), 2);

    // A host in another letter case matches too, and so do its subdomains; an empty host
    // matches nothing.
    QVERIFY(RunToTheEnd({cleaner::RemoveFlashSaves(m_profile, otherSite, QString())}));
    QCOMPARE(RunInOrigin(otherSite, keys).toStringList().size(), 8);
    QVERIFY(RunToTheEnd(
        {cleaner::RemoveFlashSaves(m_profile, otherSite, QStringLiteral("OTHER.Example"))}));
    QCOMPARE(
        RunInOrigin(otherSite, keys).toStringList(),
        QStringList({QStringLiteral("127.0.0.1/flash/orvane.swf/vesk_demo"),
                     QStringLiteral("127.0.0.1/x.swf/s"), QStringLiteral("127.0.0.10/x.swf/s"),
                     QStringLiteral("plain-key"), QStringLiteral("res.127.0.0.1.cdn/a/b/#c/d")}));
}

VESK_CLIENT_TEST_MAIN(tst_CacheRemovalCleanups)
#include "tst_cacheremoval_cleanups.moc"
