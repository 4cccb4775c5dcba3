// The bundled demo game platform, served on loopback for the client and its tests.
//
//   vesk-demo-platform [--port N] [--log FILE]
//
// The first line on stdout is the address it listens on; SIGTERM or SIGINT stop it with exit
// code 0. What the game page's logout() answers, which the client shows as its exit prompt:
//   serverid=S7              returns ""
//   serverid=S8              the page has no logout() at all
//   &logout=number           returns 42 (any server)
//   &logout=hang             never returns (any server)
//   &logout=html             returns markup with a picture (any server)
//   &logout=huge             returns ten megabytes of "x" (any server)
//   &logout=alertloop        calls alert() forever (any server)
//   anything else            "您确定要离开游戏吗？角色将在30秒后下线。"
// ../README.md lists the pages.
#include "platformserver.h"
#include "quitonsignal.h"
#include "requestlog.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <optional>

namespace {

constexpr quint16 DefaultPort = 18650;

struct Options {
    quint16 port = DefaultPort;
    QString logPath;
};

std::optional<Options> ParseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Demo game platform for the Vesk client (loopback only).");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Port to listen on; 0 picks a free one.", "N",
                                        QString::number(DefaultPort));
    const QCommandLineOption logOption("log", "Append one line per request to FILE.", "FILE");
    parser.addOption(portOption);
    parser.addOption(logOption);
    parser.process(app);

    bool ok = false;
    Options options;
    options.port = parser.value(portOption).toUShort(&ok);
    options.logPath = parser.value(logOption);
    if (!ok) {
        QTextStream(stderr) << "invalid port: " << parser.value(portOption) << Qt::endl;
        return std::nullopt;
    }
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    app.setApplicationName("vesk-demo-platform");

    const std::optional<Options> options = ParseOptions(app);
    if (!options)
        return 2;

    RequestLog log;
    if (!options->logPath.isEmpty() && !log.Open(options->logPath)) {
        QTextStream(stderr) << "cannot open log file: " << options->logPath << Qt::endl;
        return 1;
    }

    PlatformServer server(log);
    const quint16 port = server.ListenOnLoopback(options->port);
    if (port == 0) {
        QTextStream(stderr) << "cannot listen on port " << options->port << " of 127.0.0.1 and ::1"
                            << Qt::endl;
        return 1;
    }

    const QuitOnSignal quitOnSignal({SIGTERM, SIGINT});
    // Whoever started us reads this first line to learn the address (the port may be a free
    // one picked by the system).
    QTextStream(stdout) << "http://127.0.0.1:" << port << "/" << Qt::endl;
    return app.exec();
}
