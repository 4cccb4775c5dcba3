/*
 * Runs the cleaner's clean-ups as step lists through CCleanupRun and checks what was removed, what
 * stayed and what the backup holds. Two tests use made-up steps to fix the order, the threads and
 * the stopping of a run; the others work on folders on disk and on a web profile's local storage.
 * One profile serves all cases, so the tests that touch local storage keep apart by using
 * different ports, and thus different origins. Scripts run in an empty page of an origin put saves
 * into its storage and read them back.
 */
#include "base/addresssettings.h"
#include "bytetree.h"
#include "cleaner/cacheremoval.h"
#include "cleaner/cleanuprun.h"
#include "cleaner/removalwalks.h"
#include "clienttestmain.h"
#include "platform/account.h"
#include "platform/folders.h"
#include "removallog.h"
#include "saves/flashsaves.h"
#include "saves/savebackups.h"
#include "webhost/webprofile.h"

#include <QDir>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace {

// Where the client keeps the game's saves, for the configured landing page.
saves::FlashSavesPlace ClientPlace()
{
    // A place consists of the page's origin, the host whose saves count and the Flash Player
    // folder, in the order in which other tests fill it by hand.
    return saves::ClientFlashSavesPlace(QUrl(base::LandingPageUrl()));
}

} // namespace

// The clean-ups behind the cleaner's two boxes, run as the cleaner runs them.
class tst_CacheRemovalCleanups : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void runKeepsTheOrderAndTheThreadOfEachStep();
    void aStepThatStopsEndsTheRun();
    void cleanFlashDataRemovesOnlyTheResourceHostFolders();
    void cleanFlashDataWithoutDataFolderDoesNothing();
    void cleanBrowserCacheEmptiesTheCacheFolderAndKeepsTheLogin();
    void flashSavesGoOnlyFromTheGameOriginAndOnlyTheHosts();
    void flashSavesStayWhenTheBackupCannotBeWritten();
    void onlySavesTheBackupHoldsAreDeleted();
    void aWriteThatDoesNotFitChangesNoSave();

private:
    // Runs steps as the cleaner does and waits for the end; false when they did not end or
    // a step stopped them.
    static bool RunToTheEnd(cleaner::CleanupSteps steps);
    // Removes the host's saves from origin as the Flash clean-up does, with backups in folder.
    bool CleanSaves(const QUrl& origin, const QString& host, const QString& backups);
    // Runs script in an empty page of origin in the client's profile; what it returns.
    QVariant RunInOrigin(const QUrl& origin, const QString& script);

    // Made once in initTestCase and shared by all cases, so what one case leaves in storage or
    // cache is still there for the next.
    QWebEngineProfile* m_profile = nullptr;
};

QVariant tst_CacheRemovalCleanups::RunInOrigin(const QUrl& origin, const QString& script)
{
    // Loading empty HTML with the origin as its base URL gives the page that origin's local
    // storage. No server has to listen on the port.
    QWebEnginePage page(m_profile);
    // Created before the load starts, so the signal cannot be missed.
    QSignalSpy loaded(&page, &QWebEnginePage::loadFinished);
    page.setHtml(QString(), origin);
    // A load that does not end in time gives an invalid QVariant, which fails the caller's
    // comparison.
    if (!loaded.wait(10000))
        return {};
    QVariant result;
    bool answered = false;
    // The application world has its own script variables but shares local storage with the page.
    // The answer comes later through the callback, so the flag tells the wait below when it has
    // arrived.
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
    // An empty list of steps ends inside Start, and waiting for a signal that has already come
    // would time out, so the count is checked first. After a real timeout the condition stops
    // before it reads the empty spy. The last part is the run's own verdict, which is false when a
    // step stopped it.
    return (finished.size() == 1 || finished.wait(10000)) && !run.IsRunning() &&
           finished.first().first().toBool();
}

bool tst_CacheRemovalCleanups::CleanSaves(const QUrl& origin, const QString& host,
                                          const QString& backups)
{
    // No Flash Player folder: only the local storage holds saves.
    return RunToTheEnd(cleaner::CleanFlashSaves(
        m_profile, {origin, host, QDir::homePath() + QStringLiteral("/no-flash-player")}, backups));
}

void tst_CacheRemovalCleanups::runKeepsTheOrderAndTheThreadOfEachStep()
{
    using RunsOn = cleaner::CleanupStep::RunsOn;
    QList<std::pair<int, bool>> ran; // step, on the UI thread; written by one step at a time
    // Makes a step of either kind. A worker step returns its verdict from the second member; a UI
    // step leaves that member empty and passes its verdict to the Done callback, which allows an
    // answer that comes later.
    const auto step = [&ran](int index, RunsOn runsOn) {
        const auto record = [&ran, index] {
            ran.append({index, QThread::currentThread() == qApp->thread()});
            return true;
        };
        if (runsOn == RunsOn::WorkerThread)
            return cleaner::CleanupStep{runsOn, record};
        return cleaner::CleanupStep{runsOn, {}, [record](const cleaner::CleanupStep::Done& done) {
                                        done(record());
                                    }};
    };
    CCleanupRun run;
    QSignalSpy finished(&run, &CCleanupRun::finished);

    // The order covers the handover from worker to UI, from UI to worker, and from one worker step
    // straight to the next.
    QVERIFY(run.Start({step(0, RunsOn::WorkerThread), step(1, RunsOn::UiThread),
                       step(2, RunsOn::WorkerThread), step(3, RunsOn::WorkerThread),
                       step(4, RunsOn::UiThread)}));
    // Step 1 needs this thread, which has not returned to its event loop yet, so the run cannot be
    // over.
    QVERIFY(run.IsRunning());
    // A second list is refused while a run is on. Its step 9 is missing from the expected list
    // below, so it must not run later either.
    QVERIFY(!run.Start({step(9, RunsOn::UiThread)}));
    QVERIFY(finished.wait(10000));

    const QList<std::pair<int, bool>> expected = {
        {0, false}, {1, true}, {2, false}, {3, false}, {4, true}};
    QCOMPARE(ran, expected);
    QCOMPARE(finished.size(), 1);
    QVERIFY(!run.IsRunning());

    // Nothing to do ends at once.
    QVERIFY(run.Start({}));
    // There is no wait before this check: with no steps, the signal is sent before Start returns.
    // RunToTheEnd relies on the same behaviour.
    QCOMPARE(finished.size(), 2);
    QCOMPARE(finished.last().first().toBool(), true);
}

void tst_CacheRemovalCleanups::aStepThatStopsEndsTheRun()
{
    using RunsOn = cleaner::CleanupStep::RunsOn;
    QStringList ran;
    // Both helpers note the step's name and then give the chosen verdict, the worker as a return
    // value and the UI step through its callback.
    const auto worker = [&ran](const QString& name, bool carryOn) {
        return cleaner::CleanupStep{RunsOn::WorkerThread, [&ran, name, carryOn] {
                                        ran << name;
                                        return carryOn;
                                    }};
    };
    const auto onUi = [&ran](const QString& name, bool carryOn) {
        return cleaner::CleanupStep{RunsOn::UiThread, {},
                                    [&ran, name, carryOn](const cleaner::CleanupStep::Done& done) {
                                        ran << name;
                                        done(carryOn);
                                    }};
    };
    CCleanupRun run;
    QSignalSpy finished(&run, &CCleanupRun::finished);
    // The stop comes once from a worker step and once from a UI step, because the two report their
    // verdict in different ways. The same run object is started again each time.
    for (const bool stopOnUi : {false, true}) {
        ran.clear();
        const auto stopper = stopOnUi ? onUi(QStringLiteral("stop"), false)
                                      : worker(QStringLiteral("stop"), false);
        QVERIFY(run.Start({onUi(QStringLiteral("first"), true), stopper,
                           worker(QStringLiteral("after"), true)}));
        // Asks for the state and not for the signal, because a run that stops in a UI step may
        // already be over when Start returns.
        QTRY_VERIFY(!run.IsRunning());
        QCOMPARE(ran, QStringList({QStringLiteral("first"), QStringLiteral("stop")}));
        // The spy gathers the signals of all rounds, so the last one belongs to this round.
        QCOMPARE(finished.last().first().toBool(), false);
    }
    // A stopped run leaves nothing behind for the next.
    QVERIFY(run.Start({worker(QStringLiteral("next"), true)}));
    QTRY_VERIFY(!run.IsRunning());
    QCOMPARE(finished.last().first().toBool(), true);
}

void tst_CacheRemovalCleanups::cleanFlashDataRemovesOnlyTheResourceHostFolders()
{
    const QByteArray host = base::ResourceHost().toUtf8();
    ByteTree data(QFile::encodeName(platform::FlashDataFolder()));
    data.File("#SharedObjects/K2X9/" + host + "/game.swf/save.sol");
    data.File("macromedia.com/support/flashplayer/sys/#" + host + "/settings.sol");
    data.File("#SharedObjects/K2X9/other.example.net/o.sol");
    data.File("macromedia.com/support/flashplayer/sys/settings.sol");
    // A loose file beside the folders, named after the host. It must stay, since the clean-up
    // takes the host's folders and not files with a similar name.
    data.File(host + ".sol");
    QVERIFY(data.Ok());
    // These files lie in the data folder the client itself would use, not in a temporary one, so
    // they are removed even when a check fails.
    const auto removeData =
        qScopeGuard([] { QDir(platform::FlashDataFolder()).removeRecursively(); });

    const QTemporaryDir backups;
    QVERIFY(RunToTheEnd(cleaner::CleanFlashSaves(m_profile, ClientPlace(), backups.path())));

    QVERIFY(!ByteTree::Exists(data.Path("#SharedObjects/K2X9/" + host)));
    QVERIFY(!ByteTree::Exists(data.Path("macromedia.com/support/flashplayer/sys/#" + host)));
    QVERIFY(ByteTree::Exists(data.Path("#SharedObjects/K2X9/other.example.net/o.sol")));
    QVERIFY(ByteTree::Exists(data.Path("macromedia.com/support/flashplayer/sys/settings.sol")));
    QVERIFY(ByteTree::Exists(data.Path(host + ".sol")));
    // The host's .sol files that went are in the backup first.
    const QList<saves::SaveBackup> taken = saves::ListSaveBackups(backups.path());
    // One clean-up makes one backup, although the saves came from two separate branches of the
    // data folder.
    QCOMPARE(taken.size(), 1);
    const QMap<QString, QByteArray> files =
        saves::ReadSaveBackup(taken.first().folder)->flashPlayerFiles;
    // The keys are paths relative to the Flash data folder. A QMap keeps them sorted, and '#'
    // comes before 'm', which gives this order.
    QCOMPARE(files.keys(),
             QStringList({QString::fromUtf8("#SharedObjects/K2X9/" + host + "/game.swf/save.sol"),
                          QString::fromUtf8("macromedia.com/support/flashplayer/sys/#" + host +
                                            "/settings.sol")}));
    QCOMPARE(files.first(), QByteArray("data"));
}

void tst_CacheRemovalCleanups::cleanFlashDataWithoutDataFolderDoesNothing()
{
    // The case starts without the folder. The clean-up has to count that as success, and must
    // neither create the folder nor log a removal.
    const QString macromedia = QDir::homePath() + QStringLiteral("/.macromedia");
    QDir(macromedia).removeRecursively();
    const RemovalLog log;

    const QTemporaryDir backups;
    QVERIFY(RunToTheEnd(cleaner::CleanFlashSaves(m_profile, ClientPlace(), backups.path())));

    QVERIFY(!QFileInfo::exists(macromedia));
    QVERIFY(RemovalLog::Paths().isEmpty());
}

void tst_CacheRemovalCleanups::cleanBrowserCacheEmptiesTheCacheFolderAndKeepsTheLogin()
{
    QWebEngineProfile* profile = m_profile;
    // An off-the-record profile has no cache path, and the tree below would then have no proper
    // root.
    QVERIFY(!profile->cachePath().isEmpty());
    ByteTree cache(QFile::encodeName(profile->cachePath()));
    cache.File("Cache/Cache_Data/9c3e_0");
    cache.File("Cache/Cache_Data/4f2a_0", 0444);
    cache.File("Code Cache/js/77ab_0");
    ByteTree storage(QFile::encodeName(profile->persistentStoragePath()));
    // Stands in for the login data, which lives in the profile's persistent storage and not in its
    // cache.
    storage.File("vesk-login-marker");
    QVERIFY(cache.Ok() && storage.Ok());
    // The storage folder belongs to the profile the other cases share, so just the marker is taken
    // out again.
    const auto removeMarker = qScopeGuard([&] { QFile::remove(storage.Made().last()); });

    QVERIFY(RunToTheEnd(cleaner::CleanBrowserCache(m_profile)));

    QVERIFY(ByteTree::Exists(cache.Root()));
    // Looks for the entries made above and does not ask for an empty folder, because the profile
    // is live and may write to its cache again.
    for (const char* entry : {"Cache/Cache_Data/9c3e_0", "Cache/Cache_Data/4f2a_0", "Code Cache"})
        QVERIFY2(!ByteTree::Exists(cache.Path(entry)), entry);
    QVERIFY(ByteTree::Exists(storage.Path("vesk-login-marker")));
}

void tst_CacheRemovalCleanups::flashSavesGoOnlyFromTheGameOriginAndOnlyTheHosts()
{
    const QUrl game(QStringLiteral("http://127.0.0.1:18977"));
    // The same port under another host name is a different origin with its own storage, so it can
    // show that cleaning one leaves the other alone.
    const QUrl otherSite(QStringLiteral("http://localhost:18977"));
    // Eight keys that hold a host as their first part, inside a longer name, further along the
    // path or not at all. The final "true" gives the script a value, so the comparison below shows
    // that it ran to its end.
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
    const QTemporaryDir backupsFolder;

    QVERIFY(CleanSaves(game, QStringLiteral("127.0.0.1"), backupsFolder.path()));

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
    // What went is in the backup, as it was.
    const QList<saves::SaveBackup> backups = saves::ListSaveBackups(backupsFolder.path());
    QCOMPARE(backups.size(), 1);
    const saves::StoredSaves backedUp = saves::ReadSaveBackup(backups.first().folder)->storage;
    QCOMPARE(backedUp.keys(), QStringList({QStringLiteral("127.0.0.1/flash/orvane.swf/vesk_demo"),
                                           QStringLiteral("127.0.0.1/x.swf/s")}));
    QCOMPARE(backedUp.first(), QStringLiteral("saved"));

    // A host in another letter case matches too, and so do its subdomains; an empty host
    // matches nothing.
    QVERIFY(CleanSaves(otherSite, QString(), backupsFolder.path()));
    QCOMPARE(RunInOrigin(otherSite, keys).toStringList().size(), 8);
    // Nothing to back up made no backup.
    QCOMPARE(saves::ListSaveBackups(backupsFolder.path()).size(), 1);
    // Counts whatever lies in the folder, so a half-made backup would show up even if the listing
    // of backups left it out.
    QCOMPARE(QDir(backupsFolder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    // Three keys match: two with other.example before the first slash and one with
    // CDN.other.example. That leaves five of the eight.
    QVERIFY(CleanSaves(otherSite, QStringLiteral("OTHER.Example"), backupsFolder.path()));
    QCOMPARE(
        RunInOrigin(otherSite, keys).toStringList(),
        QStringList({QStringLiteral("127.0.0.1/flash/orvane.swf/vesk_demo"),
                     QStringLiteral("127.0.0.1/x.swf/s"), QStringLiteral("127.0.0.10/x.swf/s"),
                     QStringLiteral("plain-key"), QStringLiteral("res.127.0.0.1.cdn/a/b/#c/d")}));
}

void tst_CacheRemovalCleanups::flashSavesStayWhenTheBackupCannotBeWritten()
{
    const QUrl game(QStringLiteral("http://127.0.0.1:18978"));
    const QString key = QStringLiteral("127.0.0.1/flash/orvane.swf/vesk_demo");
    QCOMPARE(RunInOrigin(game, QStringLiteral("localStorage.setItem('%1', 'saved'); true").arg(key)),
             QVariant(true));
    ByteTree flashPlayer(QFile::encodeName(QDir::homePath() + QStringLiteral("/backup-flash")));
    flashPlayer.File("#SharedObjects/K2X9/127.0.0.1/game.swf/save.sol");
    // A file stands where the backups folder should be.
    const QTemporaryDir account;
    ByteTree blocked(QFile::encodeName(account.path()));
    // The backups path runs through this plain file, so the folder for the backup cannot be
    // created.
    blocked.File("blocked");
    QVERIFY(flashPlayer.Ok() && blocked.Ok());
    const auto removeData = qScopeGuard([&] { QDir(QFile::decodeName(flashPlayer.Root())).removeRecursively(); });

    // Run by hand, because RunToTheEnd also answers false after a timeout. This test needs a run
    // that really ended and reported false.
    CCleanupRun run;
    QSignalSpy finished(&run, &CCleanupRun::finished);
    run.Start(cleaner::CleanFlashSaves(
        m_profile, {game, QStringLiteral("127.0.0.1"), QFile::decodeName(flashPlayer.Root())},
        account.path() + QStringLiteral("/blocked/save-backups")));
    QVERIFY(finished.wait(10000));
    QCOMPARE(finished.first().first().toBool(), false);

    // Both kinds of save must survive, the one in local storage and the file in the Flash Player
    // folder, because neither reached a backup.
    QCOMPARE(RunInOrigin(game, QStringLiteral("localStorage.getItem('%1')").arg(key)),
             QVariant(QStringLiteral("saved")));
    QVERIFY(ByteTree::Exists(flashPlayer.Path("#SharedObjects/K2X9/127.0.0.1/game.swf/save.sol")));
}

void tst_CacheRemovalCleanups::onlySavesTheBackupHoldsAreDeleted()
{
    const QUrl game(QStringLiteral("http://127.0.0.1:18979"));
    ByteTree flashPlayer(QFile::encodeName(QDir::homePath() + QStringLiteral("/deep-flash")));
    // Uses the cleaner's own walk because the tree will hold a path longer than the system
    // accepts. It is declared before the guard that closes the descriptor, so that one runs first.
    const auto removeData =
        qScopeGuard([&] { cleaner::CleanerRemoval().DeleteFolderTree(flashPlayer.Root()); });
    flashPlayer.File("#SharedObjects/RND123/127.0.0.1/game.swf/save.sol");
    flashPlayer.Folder("#SharedObjects/RND123/deep");
    // A pipe named like a save cannot be read, so it cannot be backed up.
    QVERIFY(mkfifo(flashPlayer.Path("#SharedObjects/RND123/127.0.0.1/pipe.sol").constData(), 0644) == 0);
    QVERIFY(flashPlayer.Ok());
    // Below a path longer than the system's limit: "dd/" 1,500 times.
    constexpr int kLevels = 1500;
    // At three bytes a level the chain comes to 4,500 bytes. The save at its end is made and
    // checked relative to the descriptor of the deepest folder.
    const int bottom = OpenDeepChain(flashPlayer.Path("#SharedObjects/RND123/deep"), kLevels, "dd", true);
    QVERIFY(bottom >= 0);
    const bool made = mkdirat(bottom, "127.0.0.1", 0755) == 0 &&
                      MakeFileAt(bottom, "127.0.0.1/deepsave.sol", "deep");
    // Asks through the open descriptor, which therefore has to stay open until the last check.
    const auto deepSaveThere = [&] { return faccessat(bottom, "127.0.0.1/deepsave.sol", F_OK, 0) == 0; };
    const auto closeBottom = qScopeGuard([bottom] { close(bottom); });
    QVERIFY(made);
    const QTemporaryDir backupsFolder;

    // The run still succeeds: a save that cannot be read is left where it is and does not stop the
    // run, unlike a backup that cannot be written.
    QVERIFY(RunToTheEnd(cleaner::CleanFlashSaves(
        m_profile, {game, QStringLiteral("127.0.0.1"), QFile::decodeName(flashPlayer.Root())},
        backupsFolder.path())));

    // The deep save and the plain one went, each after the backup took it; the pipe stays.
    const QList<saves::SaveBackup> backups = saves::ListSaveBackups(backupsFolder.path());
    QCOMPARE(backups.size(), 1);
    const QMap<QString, QByteArray> backedUp =
        saves::ReadSaveBackup(backups.first().folder)->flashPlayerFiles;
    const QString deepSave = QStringLiteral("#SharedObjects/RND123/deep") +
                             QStringLiteral("/dd").repeated(kLevels) +
                             QStringLiteral("/127.0.0.1/deepsave.sol");
    // The pipe is absent from the backup, which is why it has to be present on disk below.
    QCOMPARE(backedUp.keys(),
             QStringList({QStringLiteral("#SharedObjects/RND123/127.0.0.1/game.swf/save.sol"),
                          deepSave}));
    QCOMPARE(backedUp.value(deepSave), QByteArray("deep"));
    QVERIFY(!deepSaveThere());
    QVERIFY(!ByteTree::Exists(flashPlayer.Path("#SharedObjects/RND123/127.0.0.1/game.swf/save.sol")));
    QVERIFY(ByteTree::Exists(flashPlayer.Path("#SharedObjects/RND123/127.0.0.1/pipe.sol")));
}

void tst_CacheRemovalCleanups::aWriteThatDoesNotFitChangesNoSave()
{
    const QUrl game(QStringLiteral("http://127.0.0.1:18980"));
    // The origin is this test's own; what an earlier run left there goes first.
    QCOMPARE(RunInOrigin(game, QStringLiteral("localStorage.clear();"
                                              " localStorage.setItem('127.0.0.1/a.swf/kept', 'old');"
                                              " localStorage.setItem('127.0.0.1/a.swf/other', 'mine');"
                                              " true")),
             QVariant(true));
    // A valid save beside one whose text (a 6 MB file in base64) is more than the storage
    // holds: the first in key order is written before the second fails.
    const saves::StoredSaves saves = {
        {QStringLiteral("127.0.0.1/a.swf/kept"), QStringLiteral("new")},
        {QStringLiteral("127.0.0.1/a.swf/new"), QStringLiteral("new")},
        {QStringLiteral("127.0.0.1/a.swf/zhuge"), QString(8 * 1024 * 1024, u'A')}};
    // Empty until the callback answers, so a missing answer can be told from a reported failure.
    std::optional<bool> written;
    saves::WriteGameSaves(m_profile, game, saves, [&](bool ok) { written = ok; });
    QTRY_VERIFY_WITH_TIMEOUT(written.has_value(), 20000);

    QCOMPARE(*written, false);
    // Reads all pairs as one text, which checks three things together: "kept" has its old value,
    // "other" was not touched and no key was added.
    QCOMPARE(RunInOrigin(game, QStringLiteral("JSON.stringify(Object.keys(localStorage).sort().map("
                                              "function (k) { return [k, localStorage.getItem(k)]; }))")),
             QVariant(QStringLiteral(R"([["127.0.0.1/a.swf/kept","old"],["127.0.0.1/a.swf/other","mine"]])")));
}

VESK_CLIENT_TEST_MAIN(tst_CacheRemovalCleanups)
#include "tst_cacheremoval_cleanups.moc"
