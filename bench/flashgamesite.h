#pragma once

#include <QByteArray>
#include <QHash>
#include <QHttpServer>
#include <QList>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What the Flash game benchmarks share: their own web site with the demo game on a page as
// sites build it, the client and Chromium started on it, and the screen that shows the game.

// A file of the build folder: the benchmarks live in its bench/ folder.
QString BuildFile(const QString& path);

// The bench's own web site: a lobby, the game page with or without the emulator, its files,
// the movie, and where the page reports when its navigation started.
class GameSite {
public:
    GameSite();

    // With loader, the page brings the emulator itself, as a site does for a browser
    // without it.
    QString GameUrl(bool loader) const;
    // A lobby whose whole page is one link to the game page.
    QString LobbyUrl(bool loader) const;
    // When the game page's navigations started, epoch milliseconds, oldest first.
    const QList<double>& Origins() const { return m_origins; }
    // How often a lobby has loaded.
    int LobbyLoads() const { return m_lobbyLoads; }
    // For each game page whose movie showed its first frame, oldest first: when its files
    // came and its movie's data was there, "name=ms" or "file=start-end", in milliseconds
    // since its navigation started.
    const QStringList& Timelines() const { return m_timelines; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QList<double> m_origins;
    int m_lobbyLoads = 0;
    QStringList m_timelines;
};

// Whether the demo game's sky covers a part of the screen.
bool GameOnScreen();

struct Browser {
    QString name;
    // Whether its pages have to bring the emulator themselves.
    bool needsLoader = false;
    // Starts the browser on the address with the given profile folder.
    std::function<void(QProcess&, const QString& profile, const QString& url)> start;
    bool installed = true;
};

// Hides the browser's window as a player does, the client by F9 and Chromium, whose window
// it is given, by minimising it; and shows it again.
void HideBrowser(const Browser& browser, const QString& window);
void ShowBrowser(const Browser& browser, const QString& window);

// The client (the binary, the build's own when empty), optionally started by another program
// (a profiler) given as its arguments.
Browser Client(const QString& binary, const QStringList& wrapper = {});
// Chromium with the same page; it brings the emulator itself.
Browser Chromium(const QString& binary);

// Ends a started browser and waits until its game has left the screen.
void Stop(QProcess& process);

// Processor time of the process and its descendants so far, in seconds.
double TreeProcessorSeconds(qint64 root);
// Processor time so far, in seconds, of each process of the tree with what it does, as the
// engine names it ("renderer"; "client" for the browser's own process).
struct ProcessorTime {
    QByteArray kind;
    double seconds = 0;
};
QHash<qint64, ProcessorTime> TreeProcessorTimes(qint64 root);
// Proportional set size of the process and its descendants, in MiB.
double TreeProportionalMiB(qint64 root);

double Median(QList<double> values);

// xdotool with these arguments; what it printed, or nothing when it failed.
std::optional<QString> Xdotool(const QStringList& arguments);
// The largest window that the process shows; nothing while it shows none.
std::optional<QRect> LargestWindow(qint64 pid, QString* id = nullptr);
