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
    void hotkeysThatCannotStandReadAsDefaults_data();
    void hotkeysThatCannotStandReadAsDefaults();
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
        platform::HotkeyChoice keys = platform::DefaultHotkeys();
        platform::SetKeyOf(keys, platform::HotkeyId::Hide, *platform::ParseChord(u"Ctrl+F12"));
        settings.SetHotkeys(keys);
    }
    // Read by a second object, as the next start would: everything was written at once.
    PlayerSettings again(file);
    QCOMPARE(again.Muted(), true);
    QCOMPARE(again.GameZoomPercent(), 125);
    QVERIFY(again.GameWindow());
    QCOMPARE(again.GameWindow()->normalGeometry, QRect(40, 50, 1100, 700));
    QCOMPARE(again.GameWindow()->maximised, true);
    QCOMPARE(platform::FormatChord(platform::KeyOf(again.Hotkeys(), platform::HotkeyId::Hide)),
             QStringLiteral("Ctrl+F12"));
    QCOMPARE(platform::KeyOf(again.Hotkeys(), platform::HotkeyId::Refresh),
             platform::KeyOf(platform::DefaultHotkeys(), platform::HotkeyId::Refresh));
}

void tst_PlayerSettings::missingOrBrokenFilesReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("missing") << QByteArray();
    QTest::newRow("binary garbage") << QByteArray("\x00\xff\xfe[[[=\n\x01", 9);
    QTest::newRow("wrong types") << QByteArray(
        "[sound]\nmuted=maybe\n[game]\nzoomPercent=lots\n[gameWindow]\ngeometry=nowhere\n"
        "[hotkeys]\nrefresh=@Invalid()\nhide=7\nscreenshot=Ctrl+Ctrl\n");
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
    QCOMPARE(settings.Hotkeys(), platform::DefaultHotkeys());
}

void tst_PlayerSettings::hotkeysThatCannotStandReadAsDefaults_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("keys");
    QTest::newRow("all chosen") << QByteArray("refresh=Ctrl+R\nhide=Alt+F1\nscreenshot=Print\n")
                                << "Ctrl+R Alt+F1 Print";
    QTest::newRow("one chosen") << QByteArray("hide=Ctrl+F12\n") << "F5 Ctrl+F12 F8";
    // Each unreadable key falls back alone, as long as the whole still stands.
    QTest::newRow("one unreadable") << QByteArray("refresh=Ctrl+R\nhide=Ctrl+Nothing\n")
                                    << "Ctrl+R F9 F8";
    QTest::newRow("a typing key alone") << QByteArray("refresh=Ctrl+R\nhide=H\n")
                                        << "Ctrl+R F9 F8";
    // A fallback that collides with another's key: nothing of it stands.
    QTest::newRow("default taken") << QByteArray("refresh=F9\nhide=broken\n") << "F5 F9 F8";
    QTest::newRow("one key twice") << QByteArray("refresh=Ctrl+R\nhide=Ctrl+R\n")
                                   << "F5 F9 F8";
}

void tst_PlayerSettings::hotkeysThatCannotStandReadAsDefaults()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, keys);
    QTemporaryDir folder;
    const QString file = folder.filePath("settings.conf");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write("[hotkeys]\n" + content);
    out.close();
    PlayerSettings settings(file);
    QStringList names;
    for (const platform::HotkeyChord& chord : settings.Hotkeys())
        names << platform::FormatChord(chord);
    QCOMPARE(names.join(u' '), keys);
}

QTEST_GUILESS_MAIN(tst_PlayerSettings)
#include "tst_playersettings.moc"
