/*
 * Checks how screenshots are named and saved. ScreenshotFileName turns a time and an attempt
 * number into a name, and SaveScreenshot writes a picture under such a name into the folder
 * ScreenshotFolder gives, returning the path, or an empty string with the error text set. The
 * tests pass a fixed time in, so names are predictable and collisions can be forced, then look at
 * the folder itself for what was written or left behind.
 */
#include "fulldisk.h"
#include "mainwnd/screenshotfiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

class tst_ScreenshotFiles : public QObject {
    Q_OBJECT

private slots:
    void fileNameHasDateAndTime_data();
    void fileNameHasDateAndTime();
    void screenshotsOfOneSecondKeepEveryFile();
    void failuresWriteNothing();
    void aFullDiskLeavesNoFile();
};

namespace {

// Month, day, hour, minute and second all have one digit, so each needs its leading zero in the
// name.
const QDateTime kMorning(QDate(2024, 3, 7), QTime(9, 5, 2));

QImage Picture(const QColor& colour)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

} // namespace

void tst_ScreenshotFiles::fileNameHasDateAndTime_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<int>("attempt");
    QTest::addColumn<QString>("name");

    QTest::newRow("padded") << kMorning << 1 << QStringLiteral("2024-03-07_09-05-02.png");
    QTest::newRow("24 hours") << QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)) << 1
                              << QStringLiteral("2023-12-31_23-59-59.png");
    // The first attempt has no suffix; later ones append their number without padding, so 2 gives
    // "_2" and 10 gives "_10".
    QTest::newRow("second in the second")
        << kMorning << 2 << QStringLiteral("2024-03-07_09-05-02_2.png");
    QTest::newRow("tenth") << kMorning << 10 << QStringLiteral("2024-03-07_09-05-02_10.png");
}

void tst_ScreenshotFiles::fileNameHasDateAndTime()
{
    QFETCH(QDateTime, when);
    QFETCH(int, attempt);
    QFETCH(QString, name);
    QCOMPARE(mainwnd::ScreenshotFileName(when, attempt), name);
}

void tst_ScreenshotFiles::screenshotsOfOneSecondKeepEveryFile()
{
    QTemporaryDir pictures;
    const QString folder = mainwnd::ScreenshotFolder(pictures.path(), QStringLiteral("Orvane"));
    QCOMPARE(folder, pictures.path() + QStringLiteral("/Orvane"));

    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};
    QStringList paths;
    // The same kMorning each time makes all three want one name; the differing colours tell later
    // whether any file was overwritten.
    for (const QColor& colour : colours) {
        QString error;
        paths << mainwnd::SaveScreenshot(Picture(colour), folder, kMorning, error);
        QVERIFY2(!paths.last().isEmpty(), qPrintable(error));
    }
    // entryList sorts by name, and "." comes before "_", so the file without a suffix is first.
    QCOMPARE(QDir(folder).entryList(QDir::Files),
             (QStringList{QStringLiteral("2024-03-07_09-05-02.png"),
                          QStringLiteral("2024-03-07_09-05-02_2.png"),
                          QStringLiteral("2024-03-07_09-05-02_3.png")}));
    for (int i = 0; i < colours.size(); ++i) {
        // PNG loses nothing, so the centre pixel must have exactly the colour that was filled in.
        const QImage written(paths[i], "PNG");
        QCOMPARE(written.size(), QSize(40, 30));
        QCOMPARE(written.pixelColor(20, 15), colours[i]);
    }
}

void tst_ScreenshotFiles::failuresWriteNothing()
{
    QTemporaryDir pictures;
    QString error;
    QVERIFY(mainwnd::SaveScreenshot(QImage(), pictures.path(), kMorning, error).isEmpty());
    QVERIFY(!error.isEmpty());
    QVERIFY(QDir(pictures.path()).isEmpty());

    // A file where the game's folder would go.
    QFile blocker(pictures.filePath(QStringLiteral("Orvane")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Cleared so that the message checked below can't be the one from the null image.
    error.clear();
    QVERIFY(
        mainwnd::SaveScreenshot(Picture(Qt::red), blocker.fileName(), kMorning, error).isEmpty());
    QVERIFY(!error.isEmpty());
    QCOMPARE(blocker.size(), 0);
}

void tst_ScreenshotFiles::aFullDiskLeavesNoFile()
{
    if (geteuid() != 0)
        QSKIP("a full disk of its own needs the rights to mount");
    FullDisk disk;
    QVERIFY2(disk.Error().isEmpty(), qPrintable(disk.Error()));
    const QString folder = mainwnd::ScreenshotFolder(disk.Path(), QStringLiteral("Orvane"));
    // The folder is made while there is still room; otherwise the test could fail on the folder
    // and never reach the writing of the picture.
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(disk.Fill());
    // Noise, so that the picture is larger than any buffer in the way.
    QImage picture(400, 300, QImage::Format_RGB32);
    // The largest sum is 399 * 7919 + 299 * 104729 = 34473652, which fits an int; the remainders
    // keep each channel within a byte.
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 256, (x * y) % 256, (x ^ y) % 256));
    }
    QString error;

    QCOMPARE(mainwnd::SaveScreenshot(picture, folder, kMorning, error), QString());

    QVERIFY(!error.isEmpty());
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_APPLESS_MAIN(tst_ScreenshotFiles)
#include "tst_screenshotfiles.moc"
