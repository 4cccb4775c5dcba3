/*
 * Runs the cleaner's removal walks on real trees in a temporary folder and checks both what is
 * left on disk and which paths were logged as removed. Data rows carry functions, either one that
 * builds a tree or one that runs a walk, so that one test body covers several cases. Every case
 * starts with a new temporary folder and a root path below it that does not exist yet. Tests about
 * permissions give up root's file rights before they build the tree, so that the same user owns
 * the entries and removes them.
 */
#include "bytetree.h"
#include "cleaner/removalwalks.h"
#include "removallog.h"

#include <QDir>
#include <QLoggingCategory>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <climits>
#include <sys/fsuid.h>

namespace {

// The trees spell this host in lower, upper and mixed case, so a match has to ignore letter case.
const QString kHost = QStringLiteral("Res.Example.COM");

// Root may remove anything, read-only or not. The permission cases run with the file-system
// rights of an ordinary user instead: setfsuid changes only those, and only for this thread.
class OrdinaryUserRights {
public:
    OrdinaryUserRights()
    {
        // An ordinary user already meets the permission checks, so nothing is switched and nothing
        // is restored later.
        if (geteuid() != 0)
            return;
        // When the file-system user changes from 0 to another, Linux also takes away the
        // capabilities that let root pass permission checks. That is what makes modes such as 0555
        // count in these tests.
        setfsgid(kNobody);
        setfsuid(kNobody);
        m_bSwitched = true;
    }
    ~OrdinaryUserRights()
    {
        // Going back to user 0 brings the file-system capabilities back. The cleanup after the
        // test then runs with full rights again.
        if (m_bSwitched) {
            setfsuid(0);
            setfsgid(0);
        }
    }
    // A copy would restore root's rights when it dies, while the first object still counts on them
    // being switched.
    OrdinaryUserRights(const OrdinaryUserRights&) = delete;
    OrdinaryUserRights& operator=(const OrdinaryUserRights&) = delete;

    // The call that switches reports no error. Passing -1 changes nothing and returns the current
    // file-system user, which shows whether the switch took hold.
    bool InEffect() const { return !m_bSwitched || setfsuid(static_cast<uid_t>(-1)) == kNobody; }

private:
    static constexpr uid_t kNobody = 65534;
    bool m_bSwitched = false;
};

QStringList Sorted(QStringList list)
{
    // Neither a folder listing nor a walk promises an order, so lists are sorted before they are
    // compared.
    list.sort();
    return list;
}

QStringList Listing(const QByteArray& folder)
{
    // Hidden adds names that start with a dot, and System adds pipes, sockets and dangling links.
    // Without these flags a leftover of that kind would make a folder look empty.
    return QDir(QFile::decodeName(folder))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

using Build = std::function<void(ByteTree&)>;
using Walk = std::function<void(const QByteArray& root)>;

} // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace that holds the two types.
Q_DECLARE_METATYPE(Build)
Q_DECLARE_METATYPE(Walk)

class tst_CacheRemoval : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void emptyFolderRemovesAllBelowAndLogsEachPath_data();
    void emptyFolderRemovesAllBelowAndLogsEachPath();
    void failedEntryIsSkippedAndTheWalkGoesOn_data();
    void failedEntryIsSkippedAndTheWalkGoesOn();
    void linksAreRemovedNeverFollowed_data();
    void linksAreRemovedNeverFollowed();
    void deleteHostFolders_data();
    void deleteHostFolders();
    void pathsBeyondTheSystemLimit_data();
    void pathsBeyondTheSystemLimit();
    void missingPathsAndFilesGivenAsFolders();

private:
    // A QTemporaryDir makes its folder when it is constructed, so the optional lets init create a
    // new one for every case and cleanup destroy it.
    std::optional<QTemporaryDir> m_temporary;
    QByteArray m_root;
};

void tst_CacheRemoval::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("vesk.cleaner.debug=true"));
}

void tst_CacheRemoval::init()
{
    m_temporary.emplace();
    QVERIFY(m_temporary->isValid());
    // Open to the ordinary user the permission cases run as.
    QVERIFY(QFile::setPermissions(m_temporary->path(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                      QFileDevice::WriteOther | QFileDevice::ExeOther));
    // The root lies one level down, which leaves room beside it for things a walk must not touch,
    // such as the "outside" tree of the link test. It is kept as bytes because some names below it
    // are not valid UTF-8.
    m_root = QFile::encodeName(m_temporary->path()) + "/tree";
}

void tst_CacheRemoval::cleanup()
{
    // Names that are not UTF-8 and paths beyond the system's limit are out of QDir's reach.
    QProcess::execute(QStringLiteral("rm"), {QStringLiteral("-rf"), m_temporary->path()});
    // The object would remove the folder itself, but by now there should be nothing left for it to
    // do.
    m_temporary.reset();
}

void tst_CacheRemoval::emptyFolderRemovesAllBelowAndLogsEachPath_data()
{
    QTest::addColumn<Build>("build");

    QTest::newRow("files and nested folders") << Build([](ByteTree& t) {
        t.File("a.dat");
        t.File("one/two/three/b.dat");
        t.Folder("one/empty");
    });
    // Unlinking needs write permission on the folder, not on the file, so this mode alone must not
    // stop the walk.
    QTest::newRow("read-only file") << Build([](ByteTree& t) { t.File("locked.dat", 0444); });
    // The file goes in before its folders become read-only, because an ordinary user could not
    // create it afterwards. To remove it, the walk has to make both folders writable first.
    QTest::newRow("read-only folders, nested") << Build([](ByteTree& t) {
        t.File("ro/inner/c.dat", 0444);
        t.Folder("ro/inner", 0555);
        t.Folder("ro", 0555);
    });
    // The empty path names the root itself, so here the folder handed to the walk is the one that
    // needs its mode changed.
    QTest::newRow("read-only folder given") << Build([](ByteTree& t) {
        t.File("d.dat");
        t.Folder("", 0555);
    });
    // Just "." and ".." are special. A walk that skipped every name starting with two dots would
    // leave both of these behind.
    QTest::newRow("names like the dot entries") << Build([](ByteTree& t) {
        t.File("...");
        t.File("..x/.y");
    });
    QTest::newRow("names that are not UTF-8") << Build([](ByteTree& t) {
        t.File("\xff\xfe.dat");
        // A hex escape takes in every hex digit that follows it. The characters after these
        // escapes are not hex digits; with a letter from a to f there, the literal would have to
        // be split.
        t.File("caf\xe9/na\xefve\x80.dat");
    });
    QTest::newRow("special files") << Build([](ByteTree& t) {
        // Making a folder first enters the path in the tree's list of made entries, which the test
        // later compares with the log. The pipe then takes the folder's place. A failing QVERIFY
        // leaves just this lambda, but still fails the row.
        t.Folder("fifo");
        QVERIFY(rmdir(t.Path("fifo").constData()) == 0 &&
                mkfifo(t.Path("fifo").constData(), 0644) == 0);
    });
}

void tst_CacheRemoval::emptyFolderRemovesAllBelowAndLogsEachPath()
{
    QFETCH(Build, build);
    // Declared before the tree so that the entries are created by the ordinary user, who as their
    // owner may change their modes.
    const OrdinaryUserRights rights;
    QVERIFY(rights.InEffect());
    ByteTree tree(m_root);
    tree.Folder("");
    build(tree);
    QVERIFY(tree.Ok());
    const RemovalLog log;

    QVERIFY(cleaner::CleanerRemoval().EmptyFolder(m_root));

    QVERIFY(ByteTree::Exists(m_root));
    QCOMPARE(Listing(m_root), QStringList());
    QStringList removed = tree.Made();
    // EmptyFolder keeps the folder it is given, so the root is the one made entry that must not be
    // in the log.
    removed.removeOne(QFile::decodeName(m_root));
    // Comparing whole sorted lists catches a missing path, an extra one and a path logged twice.
    QCOMPARE(Sorted(RemovalLog::Paths()), Sorted(removed));
}

void tst_CacheRemoval::failedEntryIsSkippedAndTheWalkGoesOn_data()
{
    QTest::addColumn<Walk>("walk");
    // The folder, relative to the root, in which the siblings are placed. DeleteHostFolders
    // removes loose files just inside a matching folder, so its row has to put them there.
    QTest::addColumn<QByteArray>("under");

    QTest::newRow("EmptyFolder") << Walk([](const QByteArray& root) {
        cleaner::CleanerRemoval().EmptyFolder(root);
    }) << QByteArray();
    QTest::newRow("DeleteFolderTree")
        << Walk([](const QByteArray& root) { cleaner::CleanerRemoval().DeleteFolderTree(root); })
        << QByteArray();
    QTest::newRow("DeleteHostFolders")
        << Walk([](const QByteArray& root) { cleaner::DeleteHostFolders(root, kHost); })
        << QByteArray("#res.example.com/");
}

void tst_CacheRemoval::failedEntryIsSkippedAndTheWalkGoesOn()
{
    QFETCH(Walk, walk);
    QFETCH(QByteArray, under);
    const OrdinaryUserRights rights;
    QVERIFY(rights.InEffect());
    ByteTree tree(m_root);
    // Siblings on every side of the folder that cannot be listed, whatever the listing order.
    for (int i = 0; i < 12; ++i) {
        tree.File(under + "file" + QByteArray::number(i));
        tree.File(under + "folder" + QByteArray::number(i) + "/inner.dat");
    }
    tree.File(under + "closed/kept.dat");
    // Mode 0 denies even listing, so the walk cannot learn what is inside. Unlike the read-only
    // folders above, this one is expected to stay.
    tree.Folder(under + "closed", 0);
    QVERIFY(tree.Ok());
    // Covers an early return from a failed check: without it the folder would stay closed and its
    // content could not be removed by its owner.
    const auto reopen = qScopeGuard([&] { chmod(tree.Path(under + "closed").constData(), 0755); });

    walk(m_root);

    // The 24 siblings are gone while the folder that held them stays, since it is not empty. That
    // also holds for DeleteFolderTree, which would otherwise have removed the root.
    QCOMPARE(Listing(tree.Path(under)), QStringList{QStringLiteral("closed")});
    // Looking up a name inside a folder needs search permission on it, so it is opened before the
    // check for the kept file.
    chmod(tree.Path(under + "closed").constData(), 0755);
    QVERIFY(ByteTree::Exists(tree.Path(under + "closed/kept.dat")));
}

void tst_CacheRemoval::linksAreRemovedNeverFollowed_data()
{
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<QByteArrayList>("gone");
    QTest::addColumn<QByteArrayList>("kept");

    const QByteArrayList links = {"to_folder", "to_file", "sub/to_folder", "dangling"};
    QTest::newRow("EmptyFolder") << Walk([](const QByteArray& root) {
        cleaner::CleanerRemoval().EmptyFolder(root);
    }) << links << QByteArrayList();
    // The empty entry stands for the root, which this walk removes together with the links in it.
    QTest::newRow("DeleteFolderTree")
        << Walk([](const QByteArray& root) { cleaner::CleanerRemoval().DeleteFolderTree(root); })
        << QByteArrayList{""} << QByteArrayList();
    // Given a link instead of a folder, the walk removes the link itself and touches neither its
    // target nor its neighbours.
    QTest::newRow("DeleteFolderTree on a link") << Walk([](const QByteArray& root) {
        cleaner::CleanerRemoval().DeleteFolderTree(root + "/to_folder");
    }) << QByteArrayList{"to_folder"} << QByteArrayList{"to_file", "sub/to_folder"};
    // A link whose own name matches the host is removed like a folder of that name. Links with
    // other names stay, even when their target contains a matching folder.
    QTest::newRow("DeleteHostFolders")
        << Walk([](const QByteArray& root) { cleaner::DeleteHostFolders(root, kHost); })
        << QByteArrayList{"#res.example.com", "sub/CDN.RES.EXAMPLE.COM"}
        << QByteArrayList{"to_folder", "to_file", "sub/to_folder", "dangling",
                          "res.example.com.file"};
}

void tst_CacheRemoval::linksAreRemovedNeverFollowed()
{
    QFETCH(Walk, walk);
    QFETCH(QByteArrayList, gone);
    QFETCH(QByteArrayList, kept);
    ByteTree outside(QFile::encodeName(m_temporary->path()) + "/outside");
    outside.File("keep/a.dat");
    // Reachable through to_folder: a host walk that followed the link would delete this folder,
    // and the check of the outside tree would notice.
    outside.File("#res.example.com/b.dat");
    outside.File("res.example.com.sol");
    ByteTree tree(m_root);
    tree.Link("to_folder", outside.Root());
    tree.Link("to_file", outside.Path("keep/a.dat"));
    tree.Link("sub/to_folder", outside.Root());
    tree.Link("dangling", "nowhere");
    tree.Link("#res.example.com", outside.Root());
    tree.Link("sub/CDN.RES.EXAMPLE.COM", outside.Path("keep"));
    tree.Link("res.example.com.file", outside.Path("res.example.com.sol"));
    QVERIFY(outside.Ok() && tree.Ok());

    walk(m_root);

    for (const QByteArray& entry : gone)
        QVERIFY2(!ByteTree::Exists(tree.Path(entry)), entry.constData());
    // The kept names include a dangling link, so the existence check has to look at the link
    // itself and not at its target.
    for (const QByteArray& entry : kept)
        QVERIFY2(ByteTree::Exists(tree.Path(entry)), entry.constData());
    for (const QString& path : outside.Made())
        QVERIFY2(ByteTree::Exists(QFile::encodeName(path)), qPrintable(path));
    // Existence alone would not show a file that had been emptied or rewritten through a link.
    QFile content(outside.Path("keep/a.dat"));
    QVERIFY(content.open(QIODevice::ReadOnly));
    QCOMPARE(content.readAll(), QByteArray("data"));
}

void tst_CacheRemoval::deleteHostFolders_data()
{
    // Every row builds the same full tree and looks at a single entry in it, so a failure names
    // the rule that broke.
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("kept");

    QTest::newRow("host folder at the top") << QByteArray("res.example.com") << false;
    QTest::newRow("with # prefix, deep")
        << QByteArray("#SharedObjects/K2X9/#res.example.com") << false;
    QTest::newRow("upper case") << QByteArray("sys/#RES.EXAMPLE.COM") << false;
    QTest::newRow("subdomain in mixed case") << QByteArray("sys/cdn.Res.Example.Com") << false;
    QTest::newRow("everything inside a match") << QByteArray("res.example.com/x/y/z.sol") << false;
    QTest::newRow("read-only inside a match")
        << QByteArray("#SharedObjects/K2X9/#res.example.com/ro/save.sol") << false;
    QTest::newRow("below a name that is not UTF-8")
        << QByteArray("\xff\xfe/res.example.com") << false;
    // A subdomain is recognised by the dot before the host, and the label in front of it may be
    // any bytes.
    QTest::newRow("subdomain label that is not UTF-8")
        << QByteArray("sys/\xff.res.example.com") << false;
    QTest::newRow("other site") << QByteArray("#SharedObjects/K2X9/other.example.net/o.sol")
                                << true;
    QTest::newRow("part of the host only") << QByteArray("sys/res.example") << true;
    QTest::newRow("host inside a longer name") << QByteArray("sys/cdn-Res.Example.Com-2") << true;
    // Here the odd byte touches the host without a dot and another follows it, so the name is
    // neither the host nor a subdomain.
    QTest::newRow("host between bytes that are not UTF-8")
        << QByteArray("sys/\xffres.example.com\xfe") << true;
    // The walk matches folders and leaves this plain file alone. Its name also goes on after the
    // host.
    QTest::newRow("loose file named after the host")
        << QByteArray("sys/res.example.com.sol") << true;
    QTest::newRow("loose file at the top") << QByteArray("settings.sol") << true;
    QTest::newRow("other file below a name that is not UTF-8")
        << QByteArray("\xff\xfe/keep.sol") << true;
    QTest::newRow("parents of a match") << QByteArray("#SharedObjects/K2X9") << true;
}

void tst_CacheRemoval::deleteHostFolders()
{
    QFETCH(QByteArray, entry);
    QFETCH(bool, kept);
    const OrdinaryUserRights rights;
    QVERIFY(rights.InEffect());
    ByteTree tree(m_root);
    tree.File("res.example.com/x/y/z.sol");
    tree.File("#SharedObjects/K2X9/#res.example.com/ro/save.sol");
    tree.Folder("#SharedObjects/K2X9/#res.example.com/ro", 0555);
    tree.File("#SharedObjects/K2X9/other.example.net/o.sol");
    tree.File("sys/#RES.EXAMPLE.COM/settings.sol");
    tree.File("sys/cdn.Res.Example.Com/s.sol");
    tree.File("sys/cdn-Res.Example.Com-2/s.sol");
    tree.File("sys/res.example/p.sol");
    tree.File("sys/res.example.com.sol");
    tree.File("sys/\xff.res.example.com/q.sol");
    tree.File("sys/\xffres.example.com\xfe/q.sol");
    tree.File("settings.sol");
    tree.File("\xff\xfe/res.example.com/r.sol");
    tree.File("\xff\xfe/keep.sol");
    // Parents left read-only still lose their matching folders.
    tree.Folder("sys", 0555);
    QVERIFY(tree.Ok());
    // Without this check, a misspelt entry in a row that expects removal would pass without
    // testing anything.
    QVERIFY(ByteTree::Exists(tree.Path(entry)));

    cleaner::DeleteHostFolders(m_root, kHost);

    QCOMPARE(ByteTree::Exists(tree.Path(entry)), kept);
}

void tst_CacheRemoval::pathsBeyondTheSystemLimit_data()
{
    QTest::addColumn<Walk>("walk");
    QTest::addColumn<bool>("looseFileKept");

    QTest::newRow("EmptyFolder") << Walk([](const QByteArray& root) {
        cleaner::CleanerRemoval().EmptyFolder(root);
    }) << false;
    QTest::newRow("DeleteHostFolders")
        << Walk([](const QByteArray& root) { cleaner::DeleteHostFolders(root, kHost); }) << true;
}

void tst_CacheRemoval::pathsBeyondTheSystemLimit()
{
    QFETCH(Walk, walk);
    QFETCH(bool, looseFileKept);
    // With its slash each level adds 201 bytes, so 24 levels make 4,824, above the 4,096 of
    // PATH_MAX, while every single name stays within the usual limit of 255.
    constexpr int kDepth = 24;
    const QByteArray name(200, 'n');
    ByteTree tree(m_root);
    tree.Folder("");
    QVERIFY(tree.Ok());
    // No system call accepts the whole path, so the chain is built level by level and its deepest
    // folder is used through a descriptor. The last argument says whether to create the levels or
    // just open them.
    const int bottom = OpenDeepChain(m_root, kDepth, name, true);
    QVERIFY(bottom >= 0);
    const bool made = mkdirat(bottom, "#res.example.com", 0755) == 0 &&
                      MakeFileAt(bottom, "#res.example.com/save.sol") &&
                      MakeFileAt(bottom, "loose.sol");
    // Closed before the check, because a failing QVERIFY returns at once and would leave the
    // descriptor open.
    close(bottom);
    QVERIFY(made);
    QByteArray deepest = m_root;
    for (int level = 0; level < kDepth; ++level)
        deepest += '/' + name;
    const QString hostFolder = QFile::decodeName(deepest + "/#res.example.com");
    QVERIFY(hostFolder.size() > PATH_MAX);
    const RemovalLog log;

    walk(m_root);

    // The log must carry the full path, even though that path is too long to be passed to the
    // system.
    QVERIFY(RemovalLog::Paths().contains(hostFolder));
    if (looseFileKept) {
        const int reopened = OpenDeepChain(m_root, kDepth, name, false);
        QVERIFY(reopened >= 0);
        const bool hostFolderGone = faccessat(reopened, "#res.example.com", F_OK, 0) != 0;
        // DeleteHostFolders has to take the matching folder but leave the file beside it, at the
        // same depth. EmptyFolder, in the other branch, takes both.
        const bool looseFileThere = faccessat(reopened, "loose.sol", F_OK, 0) == 0;
        close(reopened);
        QVERIFY(hostFolderGone);
        QVERIFY(looseFileThere);
    } else {
        QCOMPARE(Listing(m_root), QStringList());
        QVERIFY(RemovalLog::Paths().contains(QFile::decodeName(deepest + "/loose.sol")));
    }
}

void tst_CacheRemoval::missingPathsAndFilesGivenAsFolders()
{
    ByteTree tree(m_root);
    tree.File("file.dat");
    QVERIFY(tree.Ok());
    const RemovalLog log;

    // EmptyFolder reports failure both when the path is missing and when it names a file, and the
    // file survives.
    QVERIFY(!cleaner::CleanerRemoval().EmptyFolder(tree.Path("missing")));
    QVERIFY(!cleaner::CleanerRemoval().EmptyFolder(tree.Path("file.dat")));
    cleaner::CleanerRemoval().DeleteFolderTree(tree.Path("missing"));
    cleaner::CleanerRemoval().DeleteFolderTree(tree.Path("file.dat"));
    // A walk that merely strips the slash would be left with the path of a plain file, which must
    // still not be deleted.
    cleaner::CleanerRemoval().DeleteFolderTree(tree.Path("file.dat/"));
    cleaner::DeleteHostFolders(tree.Path("missing"), kHost);
    // The root exists here, but without a host nothing may match. An empty text treated as a match
    // for every name would clear the tree.
    cleaner::DeleteHostFolders(m_root, QString());

    QVERIFY(ByteTree::Exists(tree.Path("file.dat")));
    QVERIFY(RemovalLog::Paths().isEmpty());

    // A trailing slash names the same folder.
    cleaner::CleanerRemoval().DeleteFolderTree(m_root + "//");
    QVERIFY(!ByteTree::Exists(m_root));
}

QTEST_GUILESS_MAIN(tst_CacheRemoval)
#include "tst_cacheremoval.moc"
