/*
 * Tests reading and writing whole files in platform against a real file system, in a temporary
 * folder that is removed after each run. For reading, a row carries a function that creates
 * something at a path, and the test then compares what ReadRegularFile makes of it. For writing,
 * one file is taken through creation, a refused overwrite and an allowed one, and then a folder
 * stands in the way.
 */
#include "platform/wholefiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// What a player chooses to import is read only when it is a regular file within the limit;
// anything else is refused at once, a pipe without a writer included.
class tst_WholeFiles : public QObject {
    Q_OBJECT

private slots:
    void onlyRegularFilesWithinTheLimitAreRead_data();
    void onlyRegularFilesWithinTheLimitAreRead();
    void aWriteReplacesAFileWholeOrKeepsIt();
};

namespace {

constexpr qint64 kLimit = 16;

using Make = std::function<bool(const QString& path)>;

// True only when the file opened and took all the bytes, so a setup that failed is caught by the
// test's QVERIFY.
bool WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

Q_DECLARE_METATYPE(Make)

void tst_WholeFiles::onlyRegularFilesWithinTheLimitAreRead_data()
{
    // The makers are wrapped in Make because each lambda has a type of its own, while a column
    // accepts just one.
    QTest::addColumn<Make>("make");
    // The bytes read, or nothing when refused.
    QTest::addColumn<std::optional<QByteArray>>("read");

    const QByteArray full(kLimit, 'x');
    QTest::newRow("regular") << Make([](const QString& path) { return WriteBytes(path, "save"); })
                             << std::optional<QByteArray>("save");
    // An empty file is read, not refused: the result holds a value with no bytes in it, which
    // differs from holding no value.
    QTest::newRow("empty") << Make([](const QString& path) { return WriteBytes(path, {}); })
                           << std::optional<QByteArray>("");
    // The limit itself is still allowed: 16 bytes are read and 17 are refused. The lambda copies
    // full because it runs in the test function, when this function's variables are gone.
    QTest::newRow("at the limit")
        << Make([full](const QString& path) { return WriteBytes(path, full); })
        << std::optional<QByteArray>(full);
    QTest::newRow("past the limit")
        << Make([full](const QString& path) { return WriteBytes(path, full + 'x'); })
        << std::optional<QByteArray>();
    // Opening a pipe for reading normally waits until someone opens it for writing, and here
    // nobody does.
    QTest::newRow("pipe without a writer")
        << Make([](const QString& path) { return mkfifo(QFile::encodeName(path).constData(), 0644) == 0; })
        << std::optional<QByteArray>();
    QTest::newRow("folder") << Make([](const QString& path) { return QDir().mkdir(path); })
                            << std::optional<QByteArray>();
    // The path is a symbolic link, so what it points to has to be judged. /dev/zero never ends,
    // and reading it to the end would not return.
    QTest::newRow("device") << Make([](const QString& path) {
        return QFile::link(QStringLiteral("/dev/zero"), path);
    }) << std::optional<QByteArray>();
    // The maker creates nothing and reports success, so the path stays free.
    QTest::newRow("missing") << Make([](const QString&) { return true; })
                             << std::optional<QByteArray>();
}

void tst_WholeFiles::onlyRegularFilesWithinTheLimitAreRead()
{
    QFETCH(Make, make);
    QFETCH(std::optional<QByteArray>, read);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("chosen.sol"));
    QVERIFY(make(path));
    QString error;
    QElapsedTimer clock;
    clock.start();

    QCOMPARE(platform::ReadRegularFile(path, kLimit, &error), read);

    // A message appears exactly when the file is refused; a successful read leaves the string
    // empty.
    QCOMPARE(error.isEmpty(), read.has_value());
    // Refused without waiting: a pipe's writer would be waited for indefinitely.
    QVERIFY(clock.elapsed() < 5000);
}

void tst_WholeFiles::aWriteReplacesAFileWholeOrKeepsIt()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("deep/er/file"));
    QString error;
    // Neither "deep" nor "deep/er" exists yet, so the write has to create the folders on the way.
    QCOMPARE(platform::WriteWholeFile(path, "first", platform::Overwrite::Yes, &error),
             platform::WriteOutcome::Written);
    QCOMPARE(platform::WriteWholeFile(path, "second", platform::Overwrite::No, &error),
             platform::WriteOutcome::NameTaken);
    // Still "first": the refused write must not have touched the content.
    QCOMPARE(platform::ReadRegularFile(path, kLimit, &error), std::optional<QByteArray>("first"));
    QCOMPARE(platform::WriteWholeFile(path, "second", platform::Overwrite::Yes, &error),
             platform::WriteOutcome::Written);
    QCOMPARE(platform::ReadRegularFile(path, kLimit, &error), std::optional<QByteArray>("second"));
    // Where a folder stands, nothing is written and no temporary file is left beside it.
    QVERIFY(QDir().mkdir(folder.filePath(QStringLiteral("deep/er/taken"))));
    QCOMPARE(platform::WriteWholeFile(folder.filePath(QStringLiteral("deep/er/taken")), "x",
                                      platform::Overwrite::Yes, &error),
             platform::WriteOutcome::Failed);
    QVERIFY(!error.isEmpty());
    // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
    // would show up. The list comes sorted by name.
    QCOMPARE(QDir(folder.filePath(QStringLiteral("deep/er")))
                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList({QStringLiteral("file"), QStringLiteral("taken")}));
}

QTEST_APPLESS_MAIN(tst_WholeFiles)
#include "tst_wholefiles.moc"
