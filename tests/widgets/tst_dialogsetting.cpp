/*
 * Exercises the clean-up dialog and the wait dialog it shows while working, against real files
 * that init() lays out: a Flash save folder and a browser cache entry. A test opens the dialog,
 * sets the boxes and the confirmation word, starts the clean-up, and then judges it by which files
 * are left. Whether the save folder still exists also tells if the work is still ahead, and
 * WaitDialogWatch uses that to place the wait dialog's events before or after the work. Backups go
 * to a temporary folder made anew for each test, while the web profile is made once and shared by
 * all of them.
 */
#include "base/addresssettings.h"
#include "base/texttable.h"
#include "cleaner/dialogsetting.h"
#include "cleaner/dialogstatus.h"
#include "clienttestmain.h"
#include "platform/folders.h"
#include "platform/account.h"
#include "webhost/webprofile.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>

namespace {

// Works for the main dialog and the wait dialog alike. The type must match as well as the object
// name, or the result is null.
template <typename Control> Control* Find(QWidget& dialog, const char* name)
{
    return dialog.findChild<Control*>(QString::fromLatin1(name));
}

// What the wait dialog went through, and whether the clean-up's work was still ahead at each
// step: shown, painted and hidden.
class WaitDialogWatch : public QObject {
public:
    // The watch has to be made before the clean-up starts, since earlier events are not recorded.
    // workAhead is called again at each recorded event, so it must answer for that very moment.
    WaitDialogWatch(QWidget* waitDialog, std::function<bool()> workAhead)
        : m_workAhead(std::move(workAhead))
    {
        waitDialog->installEventFilter(this);
    }

    struct Moment {
        QEvent::Type event;
        bool workAhead;
        friend bool operator==(const Moment&, const Moment&) = default;
        // QCOMPARE finds this by argument lookup and prints it when lists differ, for example "17
        // before the work" for a Show event. The text is copied with qstrdup because the test
        // library frees it with delete[].
        friend char* toString(const Moment& moment)
        {
            return qstrdup(QByteArray::number(int(moment.event)) +
                           (moment.workAhead ? " before the work" : " after the work"));
        }
    };
    QList<Moment> m_moments;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // Worked out before the append below, so that the first paint counts. Later repaints are
        // dropped because their number depends on the window system, while repeated shows and
        // hides are kept and make a comparison fail.
        const bool first = std::none_of(m_moments.begin(), m_moments.end(),
                                        [type](const Moment& m) { return m.event == type; });
        if (type == QEvent::Show || type == QEvent::Hide || (type == QEvent::Paint && first))
            m_moments.append({type, m_workAhead()});
        // The base class returns false, so the wait dialog still handles the event itself.
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool()> m_workAhead;
};

using Start = std::function<void(CDialogSetting&)>;

} // namespace

// Needed for the start column of startKeys_data(), which passes functions through QVariant.
Q_DECLARE_METATYPE(Start)

class tst_DialogSetting : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void firstOpeningShowsTheTextsAndTheDefaults();
    void confirmationWord_data();
    void confirmationWord();
    void startKeys_data();
    void startKeys();
    void bothBoxesUntickedDeleteNothing();
    void waitDialogIsUpForTheWholeWork();
    void waitDialogOffScreenHoldsTheWorkOnlyBriefly();
    void secondStartDuringACleanupIsIgnored();
    void closingOrReopeningDuringACleanup_data();
    void closingOrReopeningDuringACleanup();
    void confirmedValuesAreKeptForTheNextOpening();
    void aSaveBackupThatFailsStopsTheCleanAndSaysSo();
    void unconfirmedChangesAreNotKept();

private:
    bool Open();
    void Type(const QString& text);
    void ClickStart();
    CDialogStatus* WaitDialog() { return m_dialog->findChild<CDialogStatus*>(); }
    // Asks the disk at each call. It serves both as the sign that the Flash part is done and as
    // the watch's answer to whether work is still ahead.
    bool HostFolderThere() const { return QFileInfo::exists(m_hostFolder); }
    bool WaitUntilCleaned();

    std::unique_ptr<QWidget> m_owner;
    std::unique_ptr<CDialogSetting> m_dialog;
    QWebEngineProfile* m_profile = nullptr;
    std::unique_ptr<QTemporaryDir> m_account;
    QString m_hostFolder;
    QString m_browserCacheFile;
};

void tst_DialogSetting::initTestCase()
{
    FillTextTable();
    // Keeps the cleaner's debug lines out of the test output.
    QLoggingCategory::setFilterRules(QStringLiteral("vesk.cleaner.debug=false"));
    m_profile = webhost::MakeClientWebProfile(platform::Account(), this);
}

void tst_DialogSetting::init()
{
    m_owner = std::make_unique<QWidget>();
    m_owner->resize(400, 300);
    m_owner->show();
    m_dialog = std::make_unique<CDialogSetting>();
    // The profile, the backups folder and the saves place are fields of the dialog object, not of
    // its window. They are set once here and stay valid when Open() destroys and recreates the
    // window.
    m_dialog->m_pProfile = m_profile;
    m_account = std::make_unique<QTemporaryDir>();
    // Only the path is set; the folder is not created. That lets the failing-backup test put a
    // plain file in its place.
    m_dialog->m_strSaveBackupsFolder = m_account->filePath(QStringLiteral("save-backups"));
    m_dialog->m_savesPlace = saves::ClientFlashSavesPlace(QUrl(base::LandingPageUrl()));

    const QString flashData = platform::FlashDataFolder();
    m_hostFolder = flashData + QStringLiteral("/#SharedObjects/K2X9/") + base::ResourceHost();
    QVERIFY(QDir().mkpath(m_hostFolder));
    // An empty file will do, since the tests look only at whether the folder around it exists. It
    // is closed when init() returns.
    QFile save(m_hostFolder + QStringLiteral("/save.sol"));
    QVERIFY(save.open(QIODevice::WriteOnly));
    // Where the browser engine keeps its cache: a box left unticked must leave it alone.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                          QStringLiteral("/browser");
    QVERIFY(QDir().mkpath(cache));
    m_browserCacheFile = cache + QStringLiteral("/entry_0");
    QFile entry(m_browserCacheFile);
    QVERIFY(entry.open(QIODevice::WriteOnly));
}

void tst_DialogSetting::cleanup()
{
    // The dialog goes before the owner it is a child of, or it would be deleted twice.
    m_dialog.reset();
    m_owner.reset();
    // Tests that delete nothing leave the seeded files behind, so they are removed here to give
    // the next test a known start.
    QDir(platform::FlashDataFolder()).removeRecursively();
    QFile::remove(m_browserCacheFile);
}

bool tst_DialogSetting::Open()
{
    // Drops the old window first, so what the new one shows comes from values the dialog object
    // kept and not from leftover widgets.
    m_dialog->DestroyWindow();
    if (!m_dialog->Create(m_owner.get()))
        return false;
    m_dialog->showNormal();
    m_dialog->activateWindow();
    return QTest::qWaitForWindowActive(m_dialog.get());
}

void tst_DialogSetting::Type(const QString& text)
{
    auto* edit = Find<QLineEdit>(*m_dialog, "confirmEdit");
    edit->setFocus();
    // Replaces the whole text at once, including a word kept from an earlier opening, and sends no
    // key presses.
    edit->setText(text);
}

void tst_DialogSetting::ClickStart()
{
    QTest::mouseClick(Find<QPushButton>(*m_dialog, "startButton"), Qt::LeftButton);
}

bool tst_DialogSetting::WaitUntilCleaned()
{
    // Both conditions are needed: the folder disappears while the wait dialog is still up, so the
    // folder alone would end the wait too early. Gives false after 30 seconds.
    return QTest::qWaitFor([this] { return !HostFolderThere() && WaitDialog()->isHidden(); },
                           30000);
}

void tst_DialogSetting::firstOpeningShowsTheTextsAndTheDefaults()
{
    QVERIFY(Open());

    QCOMPARE(m_dialog->windowTitle(), TextCleanerTitle);
    QCOMPARE(Find<QCheckBox>(*m_dialog, "checkBrowser")->text(), TextCleanBrowser);
    QCOMPARE(Find<QCheckBox>(*m_dialog, "checkFlash")->text(), TextCleanFlash);
    QCOMPARE(Find<QLabel>(*m_dialog, "warning")->text(), TextCleanWarning);
    QCOMPARE(Find<QLabel>(*m_dialog, "prompt")->text(), TextTypeYes);
    QCOMPARE(Find<QPushButton>(*m_dialog, "startButton")->text(), TextStartCleaning);
    // With nothing confirmed so far, the Flash box is ticked, the browser box is not, and the word
    // is blank.
    QVERIFY(!Find<QCheckBox>(*m_dialog, "checkBrowser")->isChecked());
    QVERIFY(Find<QCheckBox>(*m_dialog, "checkFlash")->isChecked());
    QCOMPARE(Find<QLineEdit>(*m_dialog, "confirmEdit")->text(), QString());
    QCOMPARE(m_dialog->parentWidget(), m_owner.get());
    QVERIFY(!m_dialog->isModal());

    // The wait dialog exists, hidden, as soon as the main one is created, which is why tests can
    // attach a watch before starting.
    CDialogStatus* wait = WaitDialog();
    QVERIFY(wait);
    QVERIFY(wait->isHidden());
    QCOMPARE(wait->windowTitle(), TextCleanerTitle);
    QCOMPARE(Find<QLabel>(*wait, "waitText")->text(), TextCleaningWait);
}

void tst_DialogSetting::confirmationWord_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("accepted");

    // Letter case doesn't matter but the rest must match exactly: "yEs" passes, while " YES" fails
    // on its leading space since nothing is trimmed. Full-width letters are different characters
    // and fail too.
    QTest::newRow("yes") << "yes" << true;
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("YES") << "YES" << true;
    QTest::newRow("yEs") << "yEs" << true;
    QTest::newRow("leading space") << " YES" << false;
    QTest::newRow("trailing space") << "YES " << false;
    QTest::newRow("full stop") << "YES." << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("twice") << "YESYES" << false;
    QTest::newRow("full-width letters") << "ＹＥＳ" << false;
}

void tst_DialogSetting::confirmationWord()
{
    QFETCH(QString, word);
    QFETCH(bool, accepted);
    QVERIFY(Open());
    // The events alone matter here, so the work-ahead answer is a constant.
    const WaitDialogWatch watch(WaitDialog(), [] { return false; });
    Type(word);

    ClickStart();

    QVERIFY(m_dialog->isVisible());
    if (accepted) {
        QVERIFY(WaitUntilCleaned());
        QVERIFY(m_dialog->isVisible());
    } else {
        // After a refused word the focus must be in the edit box, with the word left as entered
        // for the player to correct. No wait dialog may have appeared, not even briefly, which the
        // empty watch proves.
        QCOMPARE(m_dialog->focusWidget(), Find<QLineEdit>(*m_dialog, "confirmEdit"));
        QCOMPARE(Find<QLineEdit>(*m_dialog, "confirmEdit")->text(), word);
        QVERIFY(watch.m_moments.isEmpty());
        QVERIFY(HostFolderThere());
    }
}

void tst_DialogSetting::startKeys_data()
{
    QTest::addColumn<Start>("start");

    QTest::newRow("Enter in the edit box") << Start([](CDialogSetting& d) {
        QTest::keyClick(Find<QLineEdit>(d, "confirmEdit"), Qt::Key_Return);
    });
    QTest::newRow("keypad Enter in the edit box") << Start([](CDialogSetting& d) {
        QTest::keyClick(Find<QLineEdit>(d, "confirmEdit"), Qt::Key_Enter);
    });
    // Enter has to start the clean-up from a check box too, not just from the edit box or the
    // button.
    QTest::newRow("Enter on the Flash box") << Start([](CDialogSetting& d) {
        Find<QCheckBox>(d, "checkFlash")->setFocus();
        QTest::keyClick(Find<QCheckBox>(d, "checkFlash"), Qt::Key_Return);
    });
    QTest::newRow("Space on the focused button") << Start([](CDialogSetting& d) {
        Find<QPushButton>(d, "startButton")->setFocus();
        QTest::keyClick(Find<QPushButton>(d, "startButton"), Qt::Key_Space);
    });
}

void tst_DialogSetting::startKeys()
{
    QFETCH(Start, start);
    QVERIFY(Open());
    Type(QStringLiteral("yes"));

    start(*m_dialog);

    QVERIFY(WaitUntilCleaned());
    QVERIFY(m_dialog->isVisible());
}

void tst_DialogSetting::bothBoxesUntickedDeleteNothing()
{
    QVERIFY(Open());
    // The constant false fills the second field of each expected moment, so only the order of
    // events is being compared.
    const WaitDialogWatch watch(WaitDialog(), [] { return false; });
    Find<QCheckBox>(*m_dialog, "checkFlash")->setChecked(false);
    Type(QStringLiteral("YES"));

    ClickStart();

    // The wait dialog comes and goes; nothing of either store is touched.
    QTRY_VERIFY(WaitDialog()->isHidden());
    using Moment = WaitDialogWatch::Moment;
    const QList<Moment> expected = {
        {QEvent::Show, false}, {QEvent::Paint, false}, {QEvent::Hide, false}};
    // A wait dialog that never showed would also pass the hidden check above; this list proves
    // that it was shown, painted and hidden once.
    QCOMPARE(watch.m_moments, expected);
    QVERIFY(HostFolderThere());
    QVERIFY(QFileInfo::exists(m_browserCacheFile));
}

void tst_DialogSetting::waitDialogIsUpForTheWholeWork()
{
    QVERIFY(Open());
    // Ties each event to the disk: the folder must still be there at show and first paint, and be
    // gone at hide. Work begun before the paint would turn the second moment to false and fail the
    // test.
    const WaitDialogWatch watch(WaitDialog(), [this] { return HostFolderThere(); });
    Type(QStringLiteral("yes"));

    ClickStart();
    // Already visible when the click returns, with the clean-up carried on from the event loop
    // afterwards.
    QVERIFY(WaitDialog()->isVisible());
    QVERIFY(WaitUntilCleaned());

    using Moment = WaitDialogWatch::Moment;
    const QList<Moment> expected = {
        {QEvent::Show, true}, {QEvent::Paint, true}, {QEvent::Hide, false}};
    QCOMPARE(watch.m_moments, expected);
    QVERIFY(m_dialog->isVisible());
}

void tst_DialogSetting::waitDialogOffScreenHoldsTheWorkOnlyBriefly()
{
    QVERIFY(Open());
    // Shown but never painted, as when the window system leaves it covered.
    WaitDialog()->setUpdatesEnabled(false);
    // Attached after updates are switched off, so the expected list has no paint moment.
    const WaitDialogWatch watch(WaitDialog(), [this] { return HostFolderThere(); });
    Type(QStringLiteral("yes"));

    ClickStart();

    QVERIFY(WaitUntilCleaned());
    using Moment = WaitDialogWatch::Moment;
    // Show with the folder present, then hide with it gone: the clean-up went ahead although the
    // paint it normally waits for never came.
    const QList<Moment> expected = {{QEvent::Show, true}, {QEvent::Hide, false}};
    QCOMPARE(watch.m_moments, expected);
}

void tst_DialogSetting::secondStartDuringACleanupIsIgnored()
{
    QVERIFY(Open());
    const WaitDialogWatch watch(WaitDialog(), [] { return false; });
    Type(QStringLiteral("yes"));

    ClickStart();
    // A second start while the first is under way is not even read: the choice changed in
    // between is not taken.
    Find<QCheckBox>(*m_dialog, "checkFlash")->setChecked(false);
    ClickStart();
    // The folder can vanish only if the first start's ticked Flash box still holds, since the box
    // was unticked before the second click.
    QVERIFY(WaitUntilCleaned());

    const auto count = [&watch](QEvent::Type type) {
        return std::count_if(watch.m_moments.begin(), watch.m_moments.end(),
                             [type](const WaitDialogWatch::Moment& m) { return m.event == type; });
    };
    QCOMPARE(count(QEvent::Show), 1);
    QCOMPARE(count(QEvent::Hide), 1);
    QVERIFY(Open());
    // Reopening shows the values kept from the last accepted start. Had the second one been read,
    // the box would come back unticked.
    QVERIFY(Find<QCheckBox>(*m_dialog, "checkFlash")->isChecked());
}

void tst_DialogSetting::closingOrReopeningDuringACleanup_data()
{
    QTest::addColumn<bool>("reopen");

    QTest::newRow("Esc") << false;
    QTest::newRow("reopened by the owner") << true;
}

void tst_DialogSetting::closingOrReopeningDuringACleanup()
{
    QFETCH(bool, reopen);
    QVERIFY(Open());
    Type(QStringLiteral("yes"));
    ClickStart();
    QVERIFY(WaitDialog()->isVisible());

    // Reopening destroys the window in the middle of the work, and the new one must not show a
    // wait dialog for it. Escape instead hides both dialogs and keeps the window.
    if (reopen) {
        QVERIFY(Open());
        QVERIFY(WaitDialog()->isHidden());
    } else {
        QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
        QVERIFY(m_dialog->isHidden());
        QVERIFY(WaitDialog()->isHidden());
    }

    // The work under way still ends, and leaves the wait dialog hidden.
    QTRY_VERIFY(!HostFolderThere());
    // Lets whatever the finished work has queued run first, so that a late change to the wait
    // dialog would be caught.
    QCoreApplication::processEvents();
    QVERIFY(WaitDialog()->isHidden());
    QCOMPARE(m_dialog->findChildren<CDialogStatus*>().size(), 1);
}

void tst_DialogSetting::confirmedValuesAreKeptForTheNextOpening()
{
    QVERIFY(Open());
    // Both boxes are set opposite to their defaults, so finding them so after reopening can't be
    // mistaken for a fresh dialog.
    Find<QCheckBox>(*m_dialog, "checkFlash")->setChecked(false);
    Find<QCheckBox>(*m_dialog, "checkBrowser")->setChecked(true);
    Type(QStringLiteral("yes"));
    ClickStart();
    QTRY_VERIFY(WaitDialog()->isHidden());
    QVERIFY(HostFolderThere());
    m_dialog->close();

    QVERIFY(Open());
    // The word comes back in capitals although "yes" was typed.
    QCOMPARE(Find<QLineEdit>(*m_dialog, "confirmEdit")->text(), QStringLiteral("YES"));
    QVERIFY(!Find<QCheckBox>(*m_dialog, "checkFlash")->isChecked());
    QVERIFY(Find<QCheckBox>(*m_dialog, "checkBrowser")->isChecked());

    // The kept word starts a clean-up at once.
    Find<QCheckBox>(*m_dialog, "checkFlash")->setChecked(true);
    ClickStart();
    QVERIFY(WaitUntilCleaned());
}

void tst_DialogSetting::unconfirmedChangesAreNotKept()
{
    QVERIFY(Open());
    Find<QCheckBox>(*m_dialog, "checkBrowser")->setChecked(true);
    Type(QStringLiteral("maybe"));
    // Leaves without a start, so neither the odd word nor the ticked browser box may be kept.
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);

    QVERIFY(Open());
    QCOMPARE(Find<QLineEdit>(*m_dialog, "confirmEdit")->text(), QString());
    QVERIFY(!Find<QCheckBox>(*m_dialog, "checkBrowser")->isChecked());
    QVERIFY(Find<QCheckBox>(*m_dialog, "checkFlash")->isChecked());
}

void tst_DialogSetting::aSaveBackupThatFailsStopsTheCleanAndSaysSo()
{
    // A file where the backups folder goes.
    QFile blocker(m_dialog->m_strSaveBackupsFolder);
    // Opening for writing creates the file, and a folder of the same name can then no longer be
    // made there.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY(Open());
    Type(QStringLiteral("yes"));

    ClickStart();

    QMessageBox* message = nullptr;
    // Searches again on each poll, as the message box may be created late; the null check comes
    // before isVisible() is called on it.
    QTRY_VERIFY_WITH_TIMEOUT((message = m_dialog->findChild<QMessageBox*>()) &&
                                 message->isVisible(),
                             20000);
    QCOMPARE(message->text(), TextSaveBackupFailed.arg(m_dialog->m_strSaveBackupsFolder));
    QVERIFY(WaitDialog()->isHidden());
    // The saves must survive: the backup comes before the deletion, and its failure ends the
    // clean-up there.
    QVERIFY(HostFolderThere());
}

VESK_CLIENT_TEST_MAIN(tst_DialogSetting)
#include "tst_dialogsetting.moc"
