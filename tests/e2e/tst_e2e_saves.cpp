// The game's Flash saves through the save manager and the cleaner, with the real client on the
// demo platform's saves page (the demo game, which counts its starts in its save): a save
// exported to a folder, deleted by a Flash clean, restored from the clean's automatic backup
// so the game counts on from the old number; a corrupt import refused with nothing changed, an
// import the storage cannot hold whole leaving the save as it was, a pipe chosen for import
// refused at once; a clean whose backup cannot be written (a file in
// the way, a full disk) keeps the save.
#include "demoplatform.h"
#include "e2eharness.h"
#include "fulldisk.h"
#include "gamestage.h"
#include "saves/solfile.h"
#include "skin/menuex.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <cstring>

#include <sys/stat.h>

namespace {

const QString kGameSave = QStringLiteral("localhost/flash/orvane.swf/vesk_demo");
const QString kSavesTitle = QStringLiteral("存档管理");
const QString kCleanerTitle = QStringLiteral("缓存清理工具");
const QString kExportChooserTitle = QStringLiteral("选择导出到的文件夹");
const QString kImportChooserTitle = QStringLiteral("选择要导入的存档");
// The save manager's buttons, in its window.
const QPoint kExportAllButton(144, 158);
const QPoint kImportButton(338, 158);
const QPoint kRestoreButton(338, 296);
// The cleaner's start button and edit box; its Flash box is ticked from the start.
const QPoint kCleanerEdit(100, 110);
const QPoint kCleanerStart(232, 109);

QString BackupsFolder()
{
    return e2e::ProfileFolder() + QStringLiteral("/save-backups");
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// How many starts the save counts; empty when it holds none.
QString Plays(const QByteArray& sol)
{
    for (const saves::SolEntry& entry : saves::ReadSol(sol).file.entries) {
        if (entry.name == QStringLiteral("plays"))
            return entry.summary;
    }
    return {};
}

QByteArray BigEndian(quint32 value, int bytes)
{
    QByteArray out;
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += char((value >> shift) & 0xff);
    return out;
}

// A .sol file of one pair whose AMF0 value is a long string of size bytes.
QByteArray SolWithLongString(const QByteArray& name, qsizetype size)
{
    QByteArray body = "TCSO" + QByteArray("\x00\x04\x00\x00\x00\x00", 6) +
                      BigEndian(quint32(name.size()), 2) + name + QByteArray(4, '\0');
    body += BigEndian(4, 2) + "blob" + '\x0c' + BigEndian(quint32(size), 4) +
            QByteArray(size, 'x') + '\0';
    return QByteArray("\x00\xbf", 2) + BigEndian(quint32(body.size()), 4) + body;
}

// The save with its count of starts set to plays.
QByteArray WithPlays(QByteArray sol, double plays)
{
    const QByteArray pair("\x00\x05plays\x00", 8);
    const qsizetype at = sol.indexOf(pair);
    if (at < 0)
        return {};
    quint64 bits = 0;
    std::memcpy(&bits, &plays, sizeof bits);
    for (int i = 0; i < 8; ++i)
        sol[at + pair.size() + i] = char((bits >> (56 - 8 * i)) & 0xff);
    return sol;
}

} // namespace

class tst_E2eSaves : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void exportedDeletedAndRestoredTheGameCountsOn();
    void aCorruptImportChangesNothing();
    void anImportTheStorageCannotHoldChangesNothing();
    void aPipeChosenForImportIsRefusedAtOnce();
    void aCleanWhoseBackupFailsKeepsTheSave_data();
    void aCleanWhoseBackupFailsKeepsTheSave();

private:
    void StartClient();
    // The saves the demo's saves page last reported, each key with its stored text.
    QJsonObject ReportedSaves() const;
    QByteArray ReportedGameSave() const;
    QList<e2e::WindowId> WindowsTitled(const QString& title) const;
    // Opens a menu item from the tray menu and waits for the one window of that title.
    e2e::WindowId OpenFromTrayMenu(unsigned command, const QString& title);
    // Types into the file chooser of that title and confirms until it goes.
    bool ChooseInFileChooser(const QString& title, const QString& text);
    // Opens the save manager and imports the files through its chooser.
    bool ImportInTheManager(const QStringList& paths);
    void FlashClean();

    std::unique_ptr<DemoPlatform> m_demo;
    std::unique_ptr<e2e::Client> m_client;
    e2e::WindowId m_window = 0;
};

void tst_E2eSaves::init()
{
    // A fresh profile and no backups: whatever is there afterwards, this run made.
    QVERIFY(QDir(e2e::ProfileFolder()).removeRecursively());
    QDir(QDir::homePath() + QStringLiteral("/.macromedia")).removeRecursively();
    m_demo = std::make_unique<DemoPlatform>();
    QVERIFY(m_demo->IsRunning());
}

void tst_E2eSaves::cleanup()
{
    m_client.reset();
    m_demo.reset();
    QFile::remove(BackupsFolder());
}

void tst_E2eSaves::StartClient()
{
    m_client = std::make_unique<e2e::Client>(
        m_demo->ClientEnvironment() + QStringList{QStringLiteral("VESK_LANDING_PAGE_URL=") +
                                                  m_demo->Url(QStringLiteral("/flash/saves"))});
    m_window = m_client->MainWindow();
    QVERIFY(m_window != 0);
    QTRY_VERIFY_WITH_TIMEOUT(e2e::TrayIcon(m_client->Pid()) != 0, 40000);
    // The game has started once and saved that.
    QTRY_COMPARE_WITH_TIMEOUT(Plays(ReportedGameSave()), QStringLiteral("1"), 40000);
}

QJsonObject tst_E2eSaves::ReportedSaves() const
{
    const QString prefix = QStringLiteral("GET /flash/saves/report?");
    const QStringList requests = m_demo->Requests();
    for (auto request = requests.crbegin(); request != requests.crend(); ++request) {
        if (request->startsWith(prefix))
            return QJsonDocument::fromJson(
                       QUrlQuery(request->mid(prefix.size()))
                           .queryItemValue(QStringLiteral("values"), QUrl::FullyDecoded)
                           .toUtf8())
                .object();
    }
    return {};
}

QByteArray tst_E2eSaves::ReportedGameSave() const
{
    return QByteArray::fromBase64(ReportedSaves().value(kGameSave).toString().toLatin1());
}

QList<e2e::WindowId> tst_E2eSaves::WindowsTitled(const QString& title) const
{
    // Matched on the exact title: xdotool's name pattern does not compare CJK text reliably.
    QList<e2e::WindowId> windows = e2e::VisibleWindows(m_client->Pid());
    windows.removeIf([&](e2e::WindowId window) { return e2e::WindowTitle(window) != title; });
    return windows;
}

e2e::WindowId tst_E2eSaves::OpenFromTrayMenu(unsigned command, const QString& title)
{
    const QRect menu = e2e::OpenTrayMenu(m_client->Pid(), m_window);
    if (!menu.isValid() || !e2e::ClickAt(e2e::MenuItemPoint(menu, command)))
        return 0;
    QList<e2e::WindowId> windows;
    if (!QTest::qWaitFor([&] { return (windows = WindowsTitled(title)).size() == 1; }, 20000))
        return 0;
    // Once the window manager has placed it.
    (void)QTest::qWaitFor([&] { return e2e::WindowGeometry(windows.first()).width() > 200; }, 5000);
    return windows.first();
}

bool tst_E2eSaves::ChooseInFileChooser(const QString& title, const QString& text)
{
    if (!QTest::qWaitFor([&] { return WindowsTitled(title).size() == 1; }, 20000))
        return false;
    // The chooser's file name box has the focus. A completion list that pops up while the
    // path is typed may take the first Return.
    if (!e2e::Xdotool(
            {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text}))
        return false;
    return QTest::qWaitFor(
        [&] {
            return WindowsTitled(title).isEmpty() ||
                   (e2e::PressKey(QStringLiteral("Return")) &&
                    QTest::qWaitFor([&] { return WindowsTitled(title).isEmpty(); }, 2000));
        },
        15000);
}

bool tst_E2eSaves::ImportInTheManager(const QStringList& paths)
{
    const e2e::WindowId manager = OpenFromTrayMenu(ID_CMD_SAVE_MANAGER, kSavesTitle);
    if (manager == 0 || !e2e::ClickAt(e2e::WindowGeometry(manager).topLeft() + kImportButton))
        return false;
    // Several files go into the chooser's name field each in quotes.
    const QString names =
        paths.size() == 1 ? paths.first() : u'"' + paths.join(QStringLiteral("\" \"")) + u'"';
    return ChooseInFileChooser(kImportChooserTitle, names);
}

void tst_E2eSaves::FlashClean()
{
    const e2e::WindowId cleaner = OpenFromTrayMenu(ID_CMD_CLEAR_CACHE, kCleanerTitle);
    QVERIFY(cleaner != 0);
    const QPoint dialog = e2e::WindowGeometry(cleaner).topLeft();
    QVERIFY(e2e::ClickAt(dialog + kCleanerEdit));
    QVERIFY(e2e::Xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a"), QStringLiteral("type"),
                          QStringLiteral("--delay"), QStringLiteral("60"), QStringLiteral("yes")}));
    QVERIFY(e2e::ClickAt(dialog + kCleanerStart));
}

void tst_E2eSaves::exportedDeletedAndRestoredTheGameCountsOn()
{
    StartClient();
    if (QTest::currentTestFailed())
        return;
    // A second start of the game: the count the backup is to bring back.
    QVERIFY(e2e::PressKey(QStringLiteral("F5")));
    QTRY_COMPARE_WITH_TIMEOUT(Plays(ReportedGameSave()), QStringLiteral("2"), 30000);
    const QByteArray stored = ReportedGameSave();

    // Exported: the file holds the stored save's bytes, a .sol file the players read.
    QTemporaryDir exportFolder;
    e2e::WindowId manager = OpenFromTrayMenu(ID_CMD_SAVE_MANAGER, kSavesTitle);
    QVERIFY(manager != 0);
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(manager).topLeft() + kExportAllButton));
    QVERIFY(ChooseInFileChooser(kExportChooserTitle, exportFolder.path()));
    const QString exported = exportFolder.filePath(QStringLiteral("vesk_demo.sol"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(exported), 10000);
    QCOMPARE(ReadFile(exported), stored);
    QVERIFY(saves::ReadSol(ReadFile(exported)).IsValid());
    // The message that says so, over the manager; Return closes it, Escape the manager.
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kSavesTitle).size(), 2, 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("Return")));
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kSavesTitle).size(), 1, 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kSavesTitle).size(), 0, 10000);

    // The Flash clean deletes the save, after backing it up.
    FlashClean();
    if (QTest::currentTestFailed())
        return;
    QTRY_VERIFY_WITH_TIMEOUT(!ReportedSaves().contains(kGameSave), 20000);
    QCOMPARE(QDir(BackupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
    QVERIFY(e2e::PressKey(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kCleanerTitle).size(), 0, 10000);

    // Restored from the backup, the newest and so the chosen one: the page reloads and the
    // game counts its third start, where a game without its save would count a first.
    manager = OpenFromTrayMenu(ID_CMD_SAVE_MANAGER, kSavesTitle);
    QVERIFY(manager != 0);
    QVERIFY(e2e::ClickAt(e2e::WindowGeometry(manager).topLeft() + kRestoreButton));
    QTRY_COMPARE_WITH_TIMEOUT(Plays(ReportedGameSave()), QStringLiteral("3"), 30000);
}

void tst_E2eSaves::aCorruptImportChangesNothing()
{
    StartClient();
    if (QTest::currentTestFailed())
        return;
    const QJsonObject before = ReportedSaves();
    // A valid save under a new name, and a corrupt one: both or neither.
    QTemporaryDir files;
    const QByteArray valid = ReportedGameSave();
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("hero.sol"), valid},
                                      std::pair{QStringLiteral("broken.sol"), valid.chopped(3)}}) {
        QFile file(files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    QVERIFY(ImportInTheManager({files.filePath(QStringLiteral("hero.sol")),
                                files.filePath(QStringLiteral("broken.sol"))}));

    // The refusal names the file, and nothing is written.
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kSavesTitle).size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_client->Log().contains(QStringLiteral("“broken.sol”")), 5000);
    QVERIFY(!QTest::qWaitFor([&] { return ReportedSaves() != before; }, 2000));
}

void tst_E2eSaves::anImportTheStorageCannotHoldChangesNothing()
{
    StartClient();
    if (QTest::currentTestFailed())
        return;
    // The game's own save counting 99 starts, and a valid save of 6 MB, more than the local
    // storage holds; the first is written before the second fails.
    QTemporaryDir files;
    const QByteArray ninetyNine = WithPlays(ReportedGameSave(), 99);
    QCOMPARE(Plays(ninetyNine), QStringLiteral("99"));
    const QByteArray large = SolWithLongString("zz_large", 6 * 1024 * 1024);
    QVERIFY(saves::ReadSol(large).IsValid());
    for (const auto& [name, bytes] : {std::pair{QStringLiteral("vesk_demo.sol"), ninetyNine},
                                      std::pair{QStringLiteral("zz_large.sol"), large}}) {
        QFile file(files.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    QVERIFY(ImportInTheManager({files.filePath(QStringLiteral("vesk_demo.sol")),
                                files.filePath(QStringLiteral("zz_large.sol"))}));
    QTRY_VERIFY_WITH_TIMEOUT(m_client->Log().contains(QStringLiteral("无法写入存档")), 20000);

    // The game started again counts its second start, not its hundredth.
    QVERIFY(e2e::PressKey(QStringLiteral("Escape")));
    QVERIFY(e2e::PressKey(QStringLiteral("Escape")));
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kSavesTitle).size(), 0, 10000);
    QVERIFY(e2e::PressKey(QStringLiteral("F5")));
    QTRY_VERIFY_WITH_TIMEOUT(!Plays(ReportedGameSave()).isEmpty() &&
                                 Plays(ReportedGameSave()) != QStringLiteral("1"),
                             30000);
    QCOMPARE(Plays(ReportedGameSave()), QStringLiteral("2"));
    QVERIFY(!ReportedSaves().contains(QStringLiteral("localhost/flash/orvane.swf/zz_large")));
}

void tst_E2eSaves::aPipeChosenForImportIsRefusedAtOnce()
{
    StartClient();
    if (QTest::currentTestFailed())
        return;
    const QJsonObject before = ReportedSaves();
    // A pipe named like a save: opening it to read would wait for a writer that never comes.
    QTemporaryDir files;
    const QString pipe = files.filePath(QStringLiteral("pipe.sol"));
    QVERIFY(mkfifo(QFile::encodeName(pipe).constData(), 0644) == 0);

    QVERIFY(ImportInTheManager({pipe}));

    // The refusal comes, so the client did not wait on the pipe, and nothing is written.
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kSavesTitle).size(), 2, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(m_client->Log().contains(QStringLiteral("“pipe.sol”")), 5000);
    QVERIFY(m_client->Log().contains(QStringLiteral("not a regular file")));
    QVERIFY(!QTest::qWaitFor([&] { return ReportedSaves() != before; }, 2000));
}

void tst_E2eSaves::aCleanWhoseBackupFailsKeepsTheSave_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::newRow("a file where the backups folder goes") << false;
    QTest::newRow("a full disk") << true;
}

void tst_E2eSaves::aCleanWhoseBackupFailsKeepsTheSave()
{
    QFETCH(bool, fullDisk);
    if (fullDisk && geteuid() != 0)
        QSKIP("a full disk of its own needs the rights to mount");
    QVERIFY(QDir().mkpath(e2e::ProfileFolder()));
    std::unique_ptr<FullDisk> disk;
    if (fullDisk) {
        // The backups folder on a disk of its own, full before the client starts.
        QVERIFY(QDir().mkpath(BackupsFolder()));
        disk = std::make_unique<FullDisk>(BackupsFolder());
        QVERIFY2(disk->Error().isEmpty(), qPrintable(disk->Error()));
        QVERIFY(disk->Fill());
    } else {
        QFile blocker(BackupsFolder());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    StartClient();
    if (QTest::currentTestFailed())
        return;
    const QByteArray stored = ReportedGameSave();

    FlashClean();
    if (QTest::currentTestFailed())
        return;

    // The player is told, over the cleaner, and the save stays as it was.
    QTRY_COMPARE_WITH_TIMEOUT(WindowsTitled(kCleanerTitle).size(), 2, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(m_client->Log().contains(QStringLiteral("无法备份游戏存档")), 5000);
    QVERIFY(m_client->Log().contains(QStringLiteral("No save deleted")));
    QVERIFY(!QTest::qWaitFor([&] { return ReportedGameSave() != stored; }, 2000));
    // No backup, whole or not, was left.
    if (fullDisk)
        QCOMPARE(QDir(BackupsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    // The client goes before the disk it writes to.
    m_client.reset();
}

QTEST_GUILESS_MAIN(tst_E2eSaves)
#include "tst_e2e_saves.moc"
