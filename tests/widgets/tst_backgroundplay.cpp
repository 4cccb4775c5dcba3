// A hosted page keeps its animation frames and its timers while its window is hidden or
// minimised, and its view comes back where it was.
#include "clienttestmain.h"
#include "flash/backgroundplay.h"
#include "platform/account.h"
#include "recordingshell.h"
#include "webhost/hostpage.h"
#include "webhost/webprofile.h"

#include <QSignalSpy>
#include <QTest>
#include <QWebEngineView>

namespace {

// Counts animation frames and 100 ms timer ticks since the page started.
const QString kCounter =
    QStringLiteral("<script>window.frameCount = 0; window.tickCount = 0;"
                   "(function frame() { window.frameCount++; requestAnimationFrame(frame); })();"
                   "setInterval(function () { window.tickCount++; }, 100);</script>");

// What a throttled page cannot reach in the deadline: its animation frames stop and its
// timers run once a second.
constexpr int kFrames = 30;
constexpr int kTicks = 20;
constexpr int kDeadlineMs = 8000;

} // namespace

class tst_BackgroundPlay : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_profile = webhost::MakeClientWebProfile(platform::Account(), this); }
    void init();
    void cleanup();
    void pageRunsWhileTheWindowIsHidden();
    void pageRunsWhileTheWindowIsMinimised();
    void viewComesBackWhereItWas();

private:
    int Evaluate(const QString& script);
    // Whether the page keeps its rate from now on, and believes it is visible.
    bool KeepsRunning();

    QWebEngineProfile* m_profile = nullptr;
    RecordingShell m_shell;
    std::unique_ptr<QWidget> m_window;
    QWebEngineView* m_view = nullptr;
    std::unique_ptr<BackgroundPlay> m_play;
};

void tst_BackgroundPlay::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(500, 400);
    m_view = new QWebEngineView(m_window.get());
    m_view->setPage(new HostPage(m_profile, m_shell, QUrl(), m_view));
    m_view->setGeometry(20, 30, 400, 300);
    m_play = std::make_unique<BackgroundPlay>(m_view);
    QSignalSpy loaded(m_view->page(), &QWebEnginePage::loadFinished);
    m_view->setHtml(kCounter);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(loaded.wait(20000));
}

void tst_BackgroundPlay::cleanup()
{
    m_play.reset();
    m_window.reset();
}

int tst_BackgroundPlay::Evaluate(const QString& script)
{
    QVariant result;
    bool done = false;
    m_view->page()->runJavaScript(script, [&](const QVariant& value) {
        result = value;
        done = true;
    });
    return QTest::qWaitFor([&] { return done; }, 10000) ? result.toInt() : -1;
}

bool tst_BackgroundPlay::KeepsRunning()
{
    const int frames = Evaluate(QStringLiteral("window.frameCount"));
    const int ticks = Evaluate(QStringLiteral("window.tickCount"));
    return QTest::qWaitFor(
               [&] {
                   return Evaluate(QStringLiteral("window.frameCount")) >= frames + kFrames &&
                          Evaluate(QStringLiteral("window.tickCount")) >= ticks + kTicks;
               },
               kDeadlineMs) &&
           Evaluate(QStringLiteral("document.visibilityState === 'visible' ? 1 : 0")) == 1;
}

void tst_BackgroundPlay::pageRunsWhileTheWindowIsHidden()
{
    m_play->Park();
    m_window->hide();
    QVERIFY(m_play->IsParked());
    QVERIFY(KeepsRunning());
}

void tst_BackgroundPlay::pageRunsWhileTheWindowIsMinimised()
{
    m_window->showMinimized();
    QTRY_VERIFY(m_window->isMinimized());
    QVERIFY(KeepsRunning());
}

void tst_BackgroundPlay::viewComesBackWhereItWas()
{
    m_view->setFocus();
    m_play->Park();
    m_window->hide();
    QCOMPARE(m_view->size(), QSize(400, 300));
    m_window->show();
    m_play->Return();
    QVERIFY(!m_play->IsParked());
    QCOMPARE(m_view->parentWidget(), m_window.get());
    QCOMPARE(m_view->geometry(), QRect(20, 30, 400, 300));
    QVERIFY(m_view->isVisible());
    QVERIFY(KeepsRunning());
}

VESK_CLIENT_TEST_MAIN(tst_BackgroundPlay)
#include "tst_backgroundplay.moc"
