#include "base/clientmessages.h"
#include "menuwatcher.h"
#include "messagerecorder.h"
#include "skin/menuex.h"
#include "skin/systemtray.h"

#include <QTest>

namespace {

using Messages = QList<platform::WindowMessage>;

platform::WindowMessage Notification(std::intptr_t code, std::uintptr_t wParam = 0)
{
    return {WM_CLIENT_COMMAND, wParam, code};
}

} // namespace

class tst_SystemTray : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void activationsStandForMouseMessages_data();
    void activationsStandForMouseMessages();
    void mouseMessagesBecomeCodes_data();
    void mouseMessagesBecomeCodes();
    void anotherIconsReportIsIgnored();
    void rightClickShowsTheMenuAndReportsTheChoice_data();
    void rightClickShowsTheMenuAndReportsTheChoice();
    void withoutNotificationAreaThereIsNoIcon();
    void tipIsCutTo127Units();

private:
    std::unique_ptr<CSystemTray> m_tray;
    std::unique_ptr<MessageRecorder> m_target;
};

void tst_SystemTray::init()
{
    m_tray = std::make_unique<CSystemTray>();
    m_target = std::make_unique<MessageRecorder>();
    m_tray->AddToTray(nullptr, WM_CLIENT_COMMAND, QStringLiteral("Orvane"), QIcon(),
                      IDR_POPUP_MENU);
    m_tray->m_pTargetWnd = m_target.get();
    QVERIFY(m_tray->SetDefaultItem(1, true));
}

void tst_SystemTray::cleanup()
{
    m_tray.reset();
    m_target.reset();
}

void tst_SystemTray::activationsStandForMouseMessages_data()
{
    QTest::addColumn<QSystemTrayIcon::ActivationReason>("reason");
    QTest::addColumn<unsigned>("message");
    QTest::newRow("right click") << QSystemTrayIcon::Context << WM_RBUTTONUP;
    QTest::newRow("double click") << QSystemTrayIcon::DoubleClick << WM_LBUTTONDBLCLK;
    QTest::newRow("left press") << QSystemTrayIcon::Trigger << WM_LBUTTONDOWN;
    QTest::newRow("middle click") << QSystemTrayIcon::MiddleClick << WM_MBUTTONDOWN;
    QTest::newRow("unknown") << QSystemTrayIcon::Unknown << WM_NULL;
}

void tst_SystemTray::activationsStandForMouseMessages()
{
    QFETCH(QSystemTrayIcon::ActivationReason, reason);
    QFETCH(unsigned, message);
    QCOMPARE(skin::TrayMouseMessage(reason), message);
}

void tst_SystemTray::mouseMessagesBecomeCodes_data()
{
    QTest::addColumn<unsigned>("mouseMessage");
    QTest::addColumn<Messages>("expected");
    QTest::newRow("left double click")
        << WM_LBUTTONDBLCLK << Messages{Notification(CMD_TOGGLE_VISIBLE)};
    QTest::newRow("left press") << WM_LBUTTONDOWN << Messages{Notification(CMD_TRAY_LBUTTONDOWN)};
    QTest::newRow("move") << WM_MOUSEMOVE << Messages{Notification(CMD_TRAY_MOUSEMOVE)};
    QTest::newRow("left release") << WM_LBUTTONUP << Messages{};
    QTest::newRow("right press") << 0x0204u << Messages{};
    QTest::newRow("middle press") << WM_MBUTTONDOWN << Messages{};
}

void tst_SystemTray::mouseMessagesBecomeCodes()
{
    QFETCH(unsigned, mouseMessage);
    QFETCH(Messages, expected);
    // Reports arrive at the tray's own window as the callback message.
    QVERIFY(m_tray->WindowProc(WM_CLIENT_COMMAND, IDR_POPUP_MENU, mouseMessage));
    QCOMPARE(m_target->Take(), expected);
}

void tst_SystemTray::anotherIconsReportIsIgnored()
{
    QCOMPARE(m_tray->OnIconNotify(172, WM_LBUTTONDBLCLK), 0);
    QCOMPARE(m_tray->OnIconNotify(172, WM_RBUTTONUP), 0);
    QVERIFY(!m_tray->WindowProc(WM_USER, IDR_POPUP_MENU, WM_LBUTTONDBLCLK));
    QVERIFY(m_target->Take().isEmpty());
    QVERIFY(!QApplication::activePopupWidget());
}

void tst_SystemTray::rightClickShowsTheMenuAndReportsTheChoice_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<unsigned>("command");
    QTest::newRow("dismissed") << QString() << 0u;
    QTest::newRow("hide/restore") << QStringLiteral("隐藏/恢复(F9) ") << ID_CMD_HIDE_RESTORE;
    QTest::newRow("exit") << QStringLiteral("退出") << ID_CMD_EXIT;
}

void tst_SystemTray::rightClickShowsTheMenuAndReportsTheChoice()
{
    QFETCH(QString, item);
    QFETCH(unsigned, command);

    bool shown = false;
    QString defaultText;
    QStringList texts;
    WhenMenuOpens([&](QMenu& menu) {
        shown = true;
        defaultText = menu.defaultAction() ? menu.defaultAction()->text() : QString();
        texts = ItemTexts(menu);
        if (item.isEmpty())
            QTest::keyClick(&menu, Qt::Key_Escape);
        else
            ChooseItem(menu, static_cast<int>(texts.indexOf(item)));
    });
    QCOMPARE(m_tray->OnIconNotify(IDR_POPUP_MENU, WM_RBUTTONUP), 1);

    QVERIFY(shown);
    QCOMPARE(texts.last(), QStringLiteral("退出"));
    QCOMPARE(texts.indexOf(defaultText), 1);
    // The menu was handed over before it showed, then the choice, then an empty message.
    const Messages messages = m_target->Take();
    QCOMPARE(messages.size(), 3);
    QCOMPARE(messages.at(0).lParam, CMD_PREPARE_MENU);
    QVERIFY(messages.at(0).wParam != 0);
    QCOMPARE(messages.at(1), Notification(CMD_MENU_COMMAND, command));
    QCOMPARE(messages.at(2), (platform::WindowMessage{WM_NULL, 0, 0}));
}

void tst_SystemTray::withoutNotificationAreaThereIsNoIcon()
{
    // This test runs without a desktop, so there is no notification area.
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());
    QVERIFY(!m_tray->m_bIconAdded);
    QVERIFY(m_tray->HasWindow());
    m_tray->RemoveFromTray();
    m_tray->DestroyWindow();
    QVERIFY(!m_tray->HasWindow());
}

void tst_SystemTray::tipIsCutTo127Units()
{
    CSystemTray tray;
    tray.AddToTray(nullptr, WM_CLIENT_COMMAND, QString(200, u'x'), QIcon(), IDR_POPUP_MENU);
    QCOMPARE(tray.m_nid.szTip, QString(127, u'x'));
    // A character outside the basic plane is never cut in half.
    const QString astral = QString(126, u'x') + QString::fromUtf8("\xF0\x9F\x80\x84") + u'y';
    tray.AddToTray(nullptr, WM_CLIENT_COMMAND, astral, QIcon(), IDR_POPUP_MENU);
    QCOMPARE(tray.m_nid.szTip, QString(126, u'x'));
    tray.AddToTray(nullptr, WM_CLIENT_COMMAND, QStringLiteral("Orvane"), QIcon(), IDR_POPUP_MENU);
    QCOMPARE(tray.m_nid.szTip, QStringLiteral("Orvane"));
}

QTEST_MAIN(tst_SystemTray)
#include "tst_systemtray.moc"
