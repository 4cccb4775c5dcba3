/*
 * Drives the client through command-line tools (xdotool, xwininfo, xprop, import) and reads their
 * printed answers, with /proc as the source for processes. A tool that fails turns into a zero id,
 * an empty string or an invalid rectangle, so the waiting functions can poll until a usable answer
 * comes. Window searches start from one xdotool query, which is then split into tray icons and
 * ordinary windows by walking up each window's ancestors. A Client puts a unique marker into its
 * environment, by which the clients it restarts are found again and ended with it.
 */
#include "e2eharness.h"

#include "demoplatform.h"
#include "processes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdlib>

namespace e2e {
namespace {

// Reads the number after the label, hexadecimal or decimal, since base 0 goes by the prefix:
// "Window id: 0x1a5" gives 421. The colon is optional so that xdotool's "WINDOW=123" form fits
// too. No match gives 0, which stands for no window throughout.
WindowId ParseWindowId(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":?\\s*(0x[0-9a-fA-F]+|\\d+)"));
    const QRegularExpressionMatch match = pattern.match(text);
    return match.hasMatch() ? match.captured(1).toULong(nullptr, 0) : 0;
}

// The sign is allowed because a window may begin left of or above the screen. A missing label
// captures nothing and gives 0, so the geometry of a window that is gone becomes an empty, invalid
// rectangle.
int ParseNumber(const QString& text, const QString& label)
{
    const QRegularExpression pattern(QRegularExpression::escape(label) +
                                     QStringLiteral(":\\s*(-?\\d+)"));
    return pattern.match(text).captured(1).toInt();
}

} // namespace

std::optional<QString> Run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // After a timeout the program still runs and has to be killed and waited for; for one that
        // has already ended, or never started, both calls do nothing.
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool Xdotool(const QStringList& arguments)
{
    return Run(QStringLiteral("xdotool"), arguments).has_value();
}

bool ClickAt(const QPoint& screenPoint, int button)
{
    // Both steps go to one xdotool run, so the click follows the move directly. Button 1 is the
    // left one, 3 the right one.
    return Xdotool({QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                    QString::number(screenPoint.y()), QStringLiteral("click"),
                    QString::number(button)});
}

QRect WaitForMenu(qint64 pid, WindowId mainWindow)
{
    WindowId menu = 0;
    (void)QTest::qWaitFor(
        [&] {
            for (const WindowId window : VisibleWindows(pid)) {
                // Nothing but the main window is ruled out, captions included, so no other window
                // of the process may be visible when this is called. Of several, the last one
                // listed is taken.
                if (window != mainWindow)
                    menu = window;
            }
            return menu != 0;
        },
        10000);
    return menu ? WindowGeometry(menu) : QRect();
}

QRect OpenTrayMenu(qint64 pid, WindowId mainWindow)
{
    // The click needs the icon's final place: one aimed at an icon that is still sliding could
    // land on its neighbour.
    const QRect icon = SettledTrayIcon(pid);
    if (!icon.isValid() || !ClickAt(icon.center(), 3))
        return {};
    return WaitForMenu(pid, mainWindow);
}

namespace {

// The settings menu's entries as its resource lists them: a command, or 0 for a separator.
QList<unsigned> MenuEntries()
{
    QFile resource(QStringLiteral(VESK_SOURCE_DIR "/res/menus/171.json"));
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    QList<unsigned> entries;
    const QJsonArray items = QJsonDocument::fromJson(resource.readAll())
                                 .array()
                                 .at(0)[QStringLiteral("items")]
                                 .toArray();
    // An item without an id reads as 0 and so counts as a separator.
    for (const QJsonValue& item : items)
        entries.append(static_cast<unsigned>(item[QStringLiteral("id")].toInt()));
    return entries;
}

int EntryHeight(unsigned command)
{
    return command == 0 ? 10 : 22;
}

} // namespace

// Adds up the heights of the entries above the wanted one. With entries 5, 0, 7 and a menu at
// (100, 200), command 7 starts at 1 + 22 + 10 = 33, so its point is (140, 200 + 33 + 11) = (140,
// 244). A command that is not in the resource gives the point (0, 0).
QPoint MenuItemPoint(const QRect& menu, unsigned command)
{
    int top = 1;
    for (const unsigned entry : MenuEntries()) {
        if (entry == command)
            return {menu.left() + 40, menu.top() + top + EntryHeight(entry) / 2};
        top += EntryHeight(entry);
    }
    return {};
}

int MenuHeight()
{
    // Starts with the top and bottom border lines; entries 5, 0, 7 then make 2 + 22 + 10 + 22 =
    // 56.
    int height = 2;
    for (const unsigned entry : MenuEntries())
        height += EntryHeight(entry);
    return height;
}

WindowId ActiveWindow()
{
    return Run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")})
        .value_or(QString())
        .trimmed()
        .toULong();
}

WindowId WaitForQuestion(qint64 pid, WindowId mainWindow, int timeoutMs)
{
    WindowId question = 0;
    (void)QTest::qWaitFor(
        [&] {
            // A tooltip may be up as well; the question has a caption of its own.
            for (const WindowId window : VisibleWindows(pid)) {
                if (window != mainWindow && !WindowTitle(window).isEmpty())
                    question = window;
            }
            return question != 0;
        },
        timeoutMs);
    if (question == 0)
        return 0;
    // Active means the window manager has placed it: its geometry is final.
    (void)QTest::qWaitFor([&] { return ActiveWindow() == question; }, 10000);
    // The second wait only gives the window manager time: a question that has not become active
    // after ten seconds is returned all the same.
    return question;
}

// The count is looked at before the first click, so a request the platform has already seen
// returns true with no click at all. Use it only for a request that has not been made yet. After
// each click the platform gets up to half a second to see the request before the next one.
bool ClickUntilRequested(const DemoPlatform& demo, const QPoint& screenPoint,
                         const QString& request)
{
    const QDeadlineTimer deadline(30000);
    while (demo.CountRequests(request) < 1) {
        if (deadline.hasExpired() || !ClickAt(screenPoint))
            return false;
        (void)QTest::qWaitFor([&] { return demo.CountRequests(request) >= 1; }, 500);
    }
    return true;
}

bool ChooseServer(const DemoPlatform& demo, const QPoint& lobbyOrigin, const QString& server)
{
    // The server cards of the demo landing page's first row, inside the browser area.
    const QHash<QString, QPoint> cards = {{QStringLiteral("S12"), QPoint(279, 105)},
                                          {QStringLiteral("S8"), QPoint(399, 105)},
                                          {QStringLiteral("S7"), QPoint(519, 105)}};
    const QString request = QStringLiteral("GET /game.php?serverid=%1&uid=5").arg(server);
    // The card points are relative to the browser area, which is itself relative to the lobby. For
    // S8 and a lobby at (100, 50) the click goes to (100 + 295 + 399, 50 + 222 + 105) = (794,
    // 377). The server has to be one of the three listed.
    const QPoint card = lobbyOrigin + kLobbyBrowserArea.topLeft() + cards.value(server);
    return ClickUntilRequested(demo, card, request);
}

bool EnterServer(const DemoPlatform& demo, WindowId window, const QPoint& lobbyOrigin,
                 const QString& server)
{
    if (!ChooseServer(demo, lobbyOrigin, server))
        return false;
    return QTest::qWaitFor([&] { return WindowGeometry(window).size() == ScreenSize(); }, 20000);
}

bool PressKeys(const QStringList& keys)
{
    return Xdotool(QStringList{QStringLiteral("key")} + keys);
}

bool PressKey(const QString& key)
{
    return PressKeys({key});
}

QString PlayerSettingsFile()
{
    // XDG_CONFIG_HOME has to be set by the test's surroundings; there is no fallback to a folder
    // under HOME.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/vesk/settings.conf");
}

bool CompositingManagerRuns()
{
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(connection)) {
        // xcb_connect returns an object even when it fails, and that has to be released as well.
        xcb_disconnect(connection);
        return false;
    }
    // Each screen has a selection of its own: screen 0 is asked for as _NET_WM_CM_S0.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screen);
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.data()),
        nullptr);
    bool owned = false;
    if (atom != nullptr) {
        xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
            connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        // A reply may be null when the request failed, which counts as no owner. Replies are
        // allocated by xcb with malloc, hence std::free.
        owned = owner != nullptr && owner->owner != XCB_NONE;
        std::free(owner);
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

QString WindowManager()
{
    return qEnvironmentVariable("VESK_WM", QStringLiteral("openbox"));
}

WindowId RootWindow()
{
    return ParseWindowId(
        Run(QStringLiteral("xwininfo"), {QStringLiteral("-root")}).value_or(QString()),
        QStringLiteral("Window id"));
}

QSize ScreenSize()
{
    const QStringList parts = Run(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")})
                                  .value_or(QString())
                                  .split(u' ');
    // The tool prints width and height on one line, "1920 1080". When it fails, splitting the
    // empty text leaves a single part, and the size returned is invalid.
    return parts.size() == 2 ? QSize(parts[0].toInt(), parts[1].trimmed().toInt()) : QSize();
}

QRect WindowGeometry(WindowId window)
{
    const QString info =
        Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(window)})
            .value_or(QString());
    return {ParseNumber(info, QStringLiteral("Absolute upper-left X")),
            ParseNumber(info, QStringLiteral("Absolute upper-left Y")),
            ParseNumber(info, QStringLiteral("Width")),
            ParseNumber(info, QStringLiteral("Height"))};
}

// The root window has no parent and gives 0, as does a window that is gone; loops that climb the
// tree end on that.
WindowId ParentWindow(WindowId window)
{
    return ParseWindowId(
        Run(QStringLiteral("xwininfo"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("-tree")})
            .value_or(QString()),
        QStringLiteral("Parent window id"));
}

QString WindowTitle(WindowId window)
{
    const QString property =
        Run(QStringLiteral("xprop"),
            {QStringLiteral("-id"), QString::number(window), QStringLiteral("_NET_WM_NAME")})
            .value_or(QString());
    // xprop prints the title in quotes after an equals sign, and no quotes at all when the
    // property is missing. The match is greedy, so quotes inside the title stay part of it.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("= \"(.*)\"")).match(property);
    return match.hasMatch() ? match.captured(1) : QString();
}

WindowId WindowUnderPointer(QPoint screenPoint)
{
    Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(screenPoint.x()),
                                    QString::number(screenPoint.y())});
    const QString location = Run(QStringLiteral("xdotool"),
                                 {QStringLiteral("getmouselocation"), QStringLiteral("--shell")})
                                 .value_or(QString());
    return ParseWindowId(location, QStringLiteral("WINDOW="));
}

namespace {

// Takes a window id or "root". A capture that fails or times out gives a null image. The common
// format makes each pixel opaque, so colours can be compared as whole values.
QImage Capture(const QString& window)
{
    QProcess import;
    import.start(QStringLiteral("import"),
                 {QStringLiteral("-window"), window, QStringLiteral("png:-")});
    if (!import.waitForFinished(20000))
        return {};
    return QImage::fromData(import.readAllStandardOutput(), "PNG")
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

QImage Screenshot()
{
    return Capture(QStringLiteral("root"));
}

QImage WindowScreenshot(WindowId window)
{
    return Capture(QString::number(window));
}

int ProblemTextPixels(const QImage& shot)
{
    int count = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            // White text has enough red and green but fails on blue, and a dark background fails
            // on red.
            count += qRed(pixel) > 180 && qGreen(pixel) > 110 && qBlue(pixel) < 160;
        }
    }
    return count;
}

namespace {

// The tray host wraps each docked window in a socket window inside one of its panels.
bool IsDockedInTray(WindowId window)
{
    // The walk starts at the parent and stops at the root or at a window that is gone. Each step
    // starts two helper programs, so this is slow for deeply nested windows.
    const WindowId root = RootWindow();
    for (WindowId ancestor = ParentWindow(window); ancestor != 0 && ancestor != root;
         ancestor = ParentWindow(ancestor)) {
        const QString windowClass =
            Run(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(ancestor), QStringLiteral("WM_CLASS")})
                .value_or(QString());
        if (windowClass.contains(QStringLiteral("\"trayer\"")))
            return true;
    }
    return false;
}

// The unfiltered answer, with docked tray icons among the windows: VisibleWindows() removes those
// and TrayIcon() looks for them.
QList<WindowId> MappedWindows(qint64 pid, const QString& title)
{
    QStringList arguments = {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                             QStringLiteral("--pid"), QString::number(pid)};
    // Without --all, xdotool takes a window of any process whose title matches.
    if (!title.isEmpty())
        arguments << QStringLiteral("--all") << QStringLiteral("--name") << title;
    QList<WindowId> windows;
    // xdotool fails when it finds nothing.
    const QString found = Run(QStringLiteral("xdotool"), arguments).value_or(QString());
    for (const QString& line : found.split(u'\n', Qt::SkipEmptyParts))
        windows << line.toULong();
    return windows;
}

} // namespace

QList<WindowId> VisibleWindows(qint64 pid, const QString& title)
{
    QList<WindowId> windows = MappedWindows(pid, title);
    windows.removeIf(IsDockedInTray);
    // A window wholly outside the screen is out of the player's sight.
    const QRect screen(QPoint(0, 0), ScreenSize());
    // One pixel on the screen is enough to stay: on a screen 1920 wide, a window whose left edge
    // is at 1919 counts and one at 1920 does not. A window that closed since the search has an
    // empty rectangle and drops out here.
    windows.removeIf([&](WindowId window) { return !WindowGeometry(window).intersects(screen); });
    return windows;
}

QRect SettledTrayIcon(qint64 pid)
{
    QRect settled;
    (void)QTest::qWaitFor(
        [&] {
            // The icon is looked up anew for each reading, as its window may appear or be replaced
            // in between. Two equal, valid readings 300 ms apart count as settled; when the time
            // runs out, the last reading is returned as it is.
            const QRect before = WindowGeometry(TrayIcon(pid));
            QThread::msleep(300);
            settled = WindowGeometry(TrayIcon(pid));
            return settled.isValid() && settled == before;
        },
        10000);
    return settled;
}

WindowId TrayIcon(qint64 pid)
{
    for (const WindowId window : MappedWindows(pid, {})) {
        if (IsDockedInTray(window))
            return window;
    }
    return 0;
}

QList<WindowId> WaitForWindows(qint64 pid, const QString& title, int count, int timeoutMs)
{
    QList<WindowId> windows;
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        windows = VisibleWindows(pid, title);
        if (windows.size() >= count)
            return windows;
        QThread::msleep(100);
    }
    // Too few windows are still returned, so callers have to check the size of the list.
    return windows;
}

QList<qint64> ClientsMarked(const QString& marker, const QString& program)
{
    QList<qint64> pids;
    // The link in /proc leads to the real executable, so the program's own path must be resolved
    // before the two can be compared.
    const QString client = QFileInfo(program).canonicalFilePath();
    const QByteArray wanted = marker.toUtf8();
    const QStringList entries =
        QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid ||
            QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() != client)
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        // The environment is a list of assignments separated by null bytes. Whole entries are
        // compared, so a marker that is merely the beginning of another does not match.
        if (environment.open(QIODevice::ReadOnly) &&
            environment.readAll().split('\0').contains(wanted))
            pids << pid;
    }
    return pids;
}

QList<ProcessStamp> Descendants(qint64 pid)
{
    QList<ProcessStamp> found;
    // The given process itself, first in the tree, is left out. The start time is noted now, so
    // that IsRunning() can later tell the process from another with the same number.
    for (const qint64 descendant : ProcessTree(pid).mid(1))
        found.append({descendant, ProcessStartTime(descendant)});
    return found;
}

bool IsRunning(const ProcessStamp& process)
{
    const QByteArray started = ProcessStartTime(process.pid);
    return !started.isEmpty() && started == process.startTime;
}

int ChangedLobbyPixels(const QImage& screen, const QPoint& lobbyOrigin, const QRect& area)
{
    constexpr QRgb kKeyColour = 0xffff00ffu;
    // Loaded once and kept for later calls.
    static const QImage picture = QImage(QStringLiteral(VESK_SOURCE_DIR "/res/skin/194.png"))
                                      .convertToFormat(QImage::Format_RGB32);
    int changed = 0;
    // Sampling every seventh pixel both ways keeps this quick: the default area of 593 by 329
    // gives 85 columns and 47 rows, 3995 samples at most. The area must lie within the picture,
    // and within the screenshot once moved by the lobby's origin.
    for (int y = area.top(); y <= area.bottom(); y += 7) {
        for (int x = area.left(); x <= area.right(); x += 7) {
            const QRgb expected = picture.pixel(x, y);
            changed +=
                expected != kKeyColour && screen.pixel(lobbyOrigin + QPoint(x, y)) != expected;
        }
    }
    return changed;
}

void Terminate(const QList<qint64>& pids)
{
    // All are asked to end before any is waited for, so they shut down side by side and share the
    // one ten-second limit.
    for (const qint64 pid : pids)
        ::kill(static_cast<pid_t>(pid), SIGTERM);
    const QDeadlineTimer deadline(10000);
    for (const qint64 pid : pids) {
        const QString alive = QStringLiteral("/proc/%1/exe").arg(pid);
        while (!deadline.hasExpired() && QFileInfo::exists(alive))
            QThread::msleep(50);
        // Only a process still there: a gone one's id may already name another.
        if (QFileInfo::exists(alive))
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
}

Client::Client(const QStringList& extraEnvironment, const QStringList& arguments,
               const QString& program)
    : m_marker(QStringLiteral("VESK_TEST_CLIENT=") +
               QUuid::createUuid().toString(QUuid::WithoutBraces)),
      m_program(program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(m_marker.section(u'=', 0, 0), m_marker.section(u'=', 1));
    // These come last and so override the values set above. Each is split at its first equals
    // sign, which it must have; further ones belong to the value.
    for (const QString& assignment : extraEnvironment) {
        const qsizetype equals = assignment.indexOf(u'=');
        environment.insert(assignment.left(equals), assignment.mid(equals + 1));
    }
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    // The folder is declared before the process and therefore destroyed after it, so the log's
    // place outlasts the process that writes to it.
    m_process.setStandardOutputFile(m_logDir.filePath(QStringLiteral("client.log")));
    m_process.start(m_program, arguments);
}

Client::~Client()
{
    // The test's own child is ended through QProcess, which also collects its exit status. Clients
    // started again from it are unknown to QProcess and are found by the marker afterwards.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(10000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    Terminate(Processes());
}

QString Client::Log() const
{
    QFile log(m_logDir.filePath(QStringLiteral("client.log")));
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
}

WindowId Client::MainWindow(int timeoutMs)
{
    const QList<WindowId> windows =
        WaitForWindows(Pid(), QStringLiteral("KivoOrvane"), 1, timeoutMs);
    return windows.isEmpty() ? 0 : windows.first();
}

} // namespace e2e
