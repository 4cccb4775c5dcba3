#include "platform/playersettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class tst_PlayerSettings : public QObject {
    Q_OBJECT

private slots:
    void choicesOutliveTheObject();
    void missingOrBrokenFilesReadAsDefaults_data();
    void missingOrBrokenFilesReadAsDefaults();
};

void tst_PlayerSettings::choicesOutliveTheObject()
{
    QTemporaryDir folder;
    const QString file = folder.filePath("sub/settings.conf");
    {
        PlayerSettings settings(file);
        settings.SetMuted(true);
        settings.SetGameZoomPercent(125);
        settings.SetGameWindow({QRect(40, 50, 1100, 700), true});
    }
    // Read by a second object, as the next start would: everything was written at once.
    PlayerSettings again(file);
    QCOMPARE(again.Muted(), true);
    QCOMPARE(again.GameZoomPercent(), 125);
    QVERIFY(again.GameWindow());
    QCOMPARE(again.GameWindow()->normalGeometry, QRect(40, 50, 1100, 700));
    QCOMPARE(again.GameWindow()->maximised, true);
}

void tst_PlayerSettings::missingOrBrokenFilesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01", 9);
    QTest::newRow("wrong types") << QByteArray(
        "[sound]\nmuted=maybe\n[game]\nzoomPercent=lots\n[gameWindow]\ngeometry=nowhere\n");
}

void tst_PlayerSettings::missingOrBrokenFilesReadAsDefaults()
{
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    const QString file = folder.filePath("settings.conf");
    if (!content.isEmpty()) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    PlayerSettings settings(file);
    QCOMPARE(settings.Muted(), false);
    QCOMPARE(settings.GameZoomPercent(), 100);
    QVERIFY(!settings.GameWindow());
}

QTEST_GUILESS_MAIN(tst_PlayerSettings)
#include "tst_playersettings.moc"
