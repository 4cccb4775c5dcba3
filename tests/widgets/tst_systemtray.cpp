/*
 * Tests the tray icon's behaviour by passing activation reasons straight to OnIconNotify, so no
 * real notification area is needed. Signals leave the class for the two things the main window
 * handles: a double click, and a command chosen from the menu. Before the menu shows,
 * menuAboutToShow lets a listener rename its items. The tests for the tip read the stored text
 * directly.
 */
#include "menuwatcher.h"
#include "skin/menuex.h"
#include "skin/systemtray.h"

#include <QSignalSpy>
#include <QTest>

class tst_SystemTray : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void onlyADoubleClickAsksForTheWindow_data();
    void onlyADoubleClickAsksForTheWindow();
    void rightClickShowsTheMenuAndReportsTheChoice_data();
    void rightClickShowsTheMenuAndReportsTheChoice();
    void withoutNotificationAreaThereIsNoIcon();
    void tipIsCutTo127Units();

private:
    std::unique_ptr<CSystemTray> m_tray;
};

void tst_SystemTray::init()
{
    m_tray = std::make_unique<CSystemTray>();
    m_tray->AddToTray(QStringLiteral("Orvane"), QIcon(), IDR_POPUP_MENU);
    // Picks the default by position, counted from 0, so this is the second item. The menu has to
    // be loaded by AddToTray first.
    QVERIFY(m_tray->SetDefaultItem(1, true));
}

void tst_SystemTray::cleanup()
{
    m_tray.reset();
}

void tst_SystemTray::onlyADoubleClickAsksForTheWindow_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<int>("doubleClicks");
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << 1;
    QTest::newRow("left press") << QSystemTrayIcon::Trigger << 0;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << 0;
    QTest::newRow("unknown") << QSystemTrayIcon::Unknown << 0;
}

void tst_SystemTray::onlyADoubleClickAsksForTheWindow()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(int, doubleClicks);
    QSignalSpy doubleClicked(m_tray.get(), &CSystemTray::doubleClicked);
    QSignalSpy menus(m_tray.get(), &CSystemTray::menuAboutToShow);
    m_tray->OnIconNotify(reason);
    QCOMPARE(doubleClicked.count(), doubleClicks);
    QCOMPARE(menus.count(), 0);
    // A menu left open would show here as the active popup, even if its signal had been missed.
    QVERIFY(!QApplication::activePopupWidget());
}

void tst_SystemTray::rightClickShowsTheMenuAndReportsTheChoice_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QList<unsigned>>("chosen");
    // An empty item stands for Escape: the menu closes and no command may be reported.
    QTest::newRow("dismissed") << QString() << QList<unsigned>{};
    QTest::newRow("hide/restore") << QStringLiteral("隐藏/恢复")
                                  << QList<unsigned>{ID_CMD_HIDE_RESTORE};
    QTest::newRow("exit") << QStringLiteral("退出") << QList<unsigned>{ID_CMD_EXIT};
}

void tst_SystemTray::rightClickShowsTheMenuAndReportsTheChoice()
{
    QFETCH(QString, item);
    QFETCH(QList<unsigned>, chosen);

    // The window names the items before the menu shows.
    connect(m_tray.get(), &CSystemTray::menuAboutToShow, this, [](CMenuEx* menu) {
        menu->ModifyItem(ID_CMD_HIDE_RESTORE, MF_OWNERDRAW, ID_CMD_HIDE_RESTORE,
                         QStringLiteral("隐藏/恢复"));
        menu->ModifyItem(ID_CMD_EXIT, MF_OWNERDRAW, ID_CMD_EXIT, QStringLiteral("退出"));
    });
    QList<unsigned> commands;
    connect(m_tray.get(), &CSystemTray::commandChosen, this,
            [&commands](unsigned command) { commands << command; });
    bool shown = false;
    int defaultPosition = -1;
    QStringList texts;
    // Set up before the click, because the menu opens and closes within OnIconNotify: the results
    // are checked right after that call without a wait.
    WhenMenuOpens([&](QMenu& menu) {
        shown = true;
        // indexOf gives -1 when the menu has no default item, which then fails the comparison with
        // 1.
        defaultPosition = static_cast<int>(menu.actions().indexOf(menu.defaultAction()));
        texts = ItemTexts(menu);
        if (item.isEmpty())
            QTest::keyClick(&menu, Qt::Key_Escape);
        else
            ChooseItem(menu, static_cast<int>(texts.indexOf(item)));
    });
    m_tray->OnIconNotify(QSystemTrayIcon::Context);

    QVERIFY(shown);
    QCOMPARE(texts.last(), QStringLiteral("退出"));
    QCOMPARE(texts.at(1), QStringLiteral("隐藏/恢复"));
    QCOMPARE(defaultPosition, 1);
    QCOMPARE(commands, chosen);
}

void tst_SystemTray::withoutNotificationAreaThereIsNoIcon()
{
    // This test runs without a desktop, so there is no notification area.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!m_tray->m_bIconAdded);
    // With no icon to attach it to, the message is refused and the caller learns it from the
    // result.
    QVERIFY(!m_tray->ShowMessage(QStringLiteral("title"), QStringLiteral("text"), false));
}

void tst_SystemTray::tipIsCutTo127Units()
{
    CSystemTray tray;
    tray.AddToTray(QString(200, u'x'), QIcon(), IDR_POPUP_MENU);
    // The limit is that of the Windows szTip field, whose 128 units include the closing zero.
    QCOMPARE(tray.m_nid.szTip, QString(127, u'x'));
    // A character outside the basic plane is never cut in half.
    const QString astral = QString(126, u'x') + QString::fromUtf8("\xF0\x9F\x80\x84") + u'y';
    // The text is 126 units, then a character of two units, then one more: 129 in all. A cut at
    // 127 would split the pair, so the whole character goes and 126 units remain.
    tray.AddToTray(astral, QIcon(), IDR_POPUP_MENU);
    QCOMPARE(tray.m_nid.szTip, QString(126, u'x'));
    // A shorter tip replaces the old one entirely, with nothing of it left behind.
    tray.SetTooltipText(QStringLiteral("Orvane"));
    QCOMPARE(tray.m_nid.szTip, QStringLiteral("Orvane"));
}

QTEST_MAIN(tst_SystemTray)
#include "tst_systemtray.moc"
