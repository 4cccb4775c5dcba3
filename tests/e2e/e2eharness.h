#pragma once

#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

class DemoPlatform;

// Drives and observes the real client from outside: X window ids, geometry, the pointer,
// screenshots, and the processes it starts.
namespace e2e {

using WindowId = unsigned long;

// Runs a helper program to its end and returns what it printed; nothing when it failed.
std::optional<QString> Run(const QString& program, const QStringList& arguments,
                           int timeoutMs = 20000);

// xdotool with these arguments; true when it succeeded.
bool Xdotool(const QStringList& arguments);
bool ClickAt(const QPoint& screenPoint, int button = 1);

WindowId RootWindow();
// Whether a compositing manager runs on the display (one owns the screen's _NET_WM_CM_S
// selection), as xfwm4's compositor does once it is on.
bool CompositingManagerRuns();
// The window manager the test runs under, as underwm.sh names it; openbox unless it says.
QString WindowManager();
QSize ScreenSize();
// The window's outer rectangle on the screen.
QRect WindowGeometry(WindowId window);
WindowId ParentWindow(WindowId window);
// The window's title as the desktop shows it (UTF-8 _NET_WM_NAME); empty when it has none.
QString WindowTitle(WindowId window);
// Moves the pointer there and names the top-level window under it (the window manager's
// frame, for managed windows); the root window means nothing is there.
WindowId WindowUnderPointer(QPoint screenPoint);
QImage Screenshot();
// The window's own pixels, in window coordinates: where the screen has no pixels to read
// (a rootless X server under a Wayland compositor).
QImage WindowScreenshot(WindowId window);
// The pixels of the light orange in which the client's dialogs explain a refused input.
int ProblemTextPixels(const QImage& shot);
// The process's icon in the notification area; 0 while it has none there.
WindowId TrayIcon(qint64 pid);
// Where the process's tray icon sits once the tray host has stopped moving it (when a client
// leaves, the icons after it slide over); an invalid rectangle when it has no icon.
QRect SettledTrayIcon(qint64 pid);
// Visible windows of the process, all or those whose title matches the pattern; its tray
// icon and windows wholly outside the screen do not count.
QList<WindowId> VisibleWindows(qint64 pid, const QString& title = {});
// The same, polled until there are count of them or the time is up.
QList<WindowId> WaitForWindows(qint64 pid, const QString& title, int count, int timeoutMs = 30000);
// Running clients (the client's executable, or another program) started with this assignment
// in their environment: a test's own, never a player's or another test's.
QList<qint64> ClientsMarked(const QString& marker,
                            const QString& program = QStringLiteral(VESK_BINARY));

// Where the lobby shows the hosted page, in window coordinates.
inline const QRect kLobbyBrowserArea(295, 222, 593, 329);

// How many sampled skin pixels of the area (window coordinates) differ on screen from the
// lobby picture; its key-colour pixels are holes and are not counted. The hosted page is
// on screen once most of the browser area's pixels differ.
int ChangedLobbyPixels(const QImage& screen, const QPoint& lobbyOrigin,
                       const QRect& area = kLobbyBrowserArea);

// The popup menu the process has open besides its main window, once it is on screen; an
// invalid rectangle when none opens.
QRect WaitForMenu(qint64 pid, WindowId mainWindow);
// Right-clicks the process's tray icon and waits for its menu.
QRect OpenTrayMenu(qint64 pid, WindowId mainWindow);
// The middle of the settings menu's item with this command, laid out as the menu resource
// lists its items (22 pixels each, separators 10, inside a one-pixel border).
QPoint MenuItemPoint(const QRect& menu, unsigned command);
// The settings menu's height on screen, laid out the same way.
int MenuHeight();

// The window that asks before a game is left (the client's one captioned window besides
// its main window), once the window manager has made it active; 0 when none comes.
WindowId WaitForQuestion(qint64 pid, WindowId mainWindow, int timeoutMs = 20000);
// The window that has the keyboard focus, as the window manager says.
WindowId ActiveWindow();

// Clicks the page at the screen point until the demo platform sees the request: a page that
// is still settling after its load may let the first clicks pass.
bool ClickUntilRequested(const DemoPlatform& demo, const QPoint& screenPoint,
                         const QString& request);

// Clicks the server's card on the demo landing page in the lobby at lobbyOrigin until the
// platform sees the game page asked for.
bool ChooseServer(const DemoPlatform& demo, const QPoint& lobbyOrigin, const QString& server);
// ChooseServer, then waits for the window to fill the screen, as it does when the player's
// choices hold no game window of its own.
bool EnterServer(const DemoPlatform& demo, WindowId window, const QPoint& lobbyOrigin,
                 const QString& server);

// Presses keys as the player would, one after the other (xdotool's names: "F9", "ctrl+equal").
bool PressKeys(const QStringList& keys);
bool PressKey(const QString& key);

// The file the clients of this test keep the player's choices in; without it they start
// from the defaults.
QString PlayerSettingsFile();

// The client started with the test's environment (its HOME and XDG folders) and a marker of
// its own. Its output goes to a file, so a client it restarts holds no pipe of the test
// runner open. It ends, with every client started with its marker, when it goes. The program
// is the build's client unless another is given (an installed one).
class Client {
public:
    explicit Client(const QStringList& extraEnvironment = {}, const QStringList& arguments = {},
                    const QString& program = QStringLiteral(VESK_BINARY));
    ~Client();

    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    qint64 Pid() const { return m_process.processId(); }
    // Its main window, once it is on screen.
    WindowId MainWindow(int timeoutMs = 30000);
    QProcess& Process() { return m_process; }
    // "VESK_TEST_CLIENT=<unique>": in its environment and in that of every client it starts
    // again; put it into another launcher's environment to have what that starts counted.
    QString Marker() const { return m_marker; }
    // This client and every client started with its marker that still run.
    QList<qint64> Processes() const { return ClientsMarked(m_marker, m_program); }
    // Everything it has written to its standard output and error so far.
    QString Log() const;

private:
    QTemporaryDir m_logDir;
    QString m_marker;
    QString m_program;
    QProcess m_process;
};

// A process, told apart by its start time from a later one that gets the same number.
struct ProcessStamp {
    qint64 pid = 0;
    QByteArray startTime;
};

// Every process below the given one: its children, theirs, and so on.
QList<ProcessStamp> Descendants(qint64 pid);
// Whether it still runs (a zombie has ended).
bool IsRunning(const ProcessStamp& process);

// Ends every listed process, politely first.
void Terminate(const QList<qint64>& pids);

} // namespace e2e
