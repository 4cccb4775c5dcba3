// The bundled demo game platform, served on loopback for the client and its tests.
//
//   vesk-demo-platform [--port N] [--resource-port N] [--socket-port N] [--no-socket-policy]
//                      [--socket-policy-port N]
//                      [--fault NAME] [--log FILE]
//
// Three lines on stdout name what it listens on: the platform, the game's resource host and
// its socket server. SIGTERM or SIGINT stop it with exit code 0. What the game page's
// logout() answers, which the client shows as its exit prompt:
//   serverid=S7              returns ""
//   serverid=S8              the page has no logout() at all
//   &logout=number           returns 42 (any server)
//   &logout=hang             never returns (any server)
//   &logout=html             returns markup with a picture (any server)
//   &logout=huge             returns ten megabytes of "x" (any server)
//   &logout=alertloop        calls alert() forever (any server)
//   anything else            "您确定要离开游戏吗？角色将在30秒后下线。"
// --fault makes the game's servers misbehave in one way (../README.md, "Faults"). ../README.md
// lists the pages.
#include "faultyresources.h"
#include "gameendpoints.h"
#include "httphost.h"
#include "quitonsignal.h"
#include "requestlog.h"
#include "resourcehost.h"
#include "routes.h"
#include "socketgameserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <csignal>
#include <optional>

namespace {

constexpr quint16 DefaultPort = 18650;

struct Options {
    HostPorts ports;
    QString logPath;
    bool socketPolicy = true;
    std::optional<quint16> masterPolicyPort;
    Fault fault = Fault::None;
};

std::optional<quint16> ParsePort(const QString& name, const QString& text)
{
    bool ok = false;
    const quint16 port = text.toUShort(&ok);
    if (!ok) {
        QTextStream(stderr) << "invalid " << name << ": " << text << Qt::endl;
        return std::nullopt;
    }
    return port;
}

// The option's port or, without it, the main port plus the offset; beside a free main port
// (0) a free one too.
std::optional<quint16> PortOption(const QCommandLineParser& parser,
                                  const QCommandLineOption& option, quint16 port, int offset)
{
    const QString name = option.names().constFirst();
    if (parser.isSet(option))
        return ParsePort(name, parser.value(option));
    if (port == 0)
        return quint16(0);
    return ParsePort(name, QString::number(port + offset));
}

std::optional<Options> ParseOptions(const QCoreApplication& app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription("Demo game platform for the Vesk client (loopback only).");
    parser.addHelpOption();
    const QCommandLineOption portOption("port", "Port to listen on; 0 picks a free one.", "N",
                                        QString::number(DefaultPort));
    const QCommandLineOption resourcePortOption(
        "resource-port", "Port of the game's resource host; default: the port + 1.", "N");
    const QCommandLineOption socketPortOption(
        "socket-port", "Port of the game's socket server; default: the port + 2.", "N");
    const QCommandLineOption noPolicyOption("no-socket-policy",
                                            "Close socket policy requests unanswered.");
    const QCommandLineOption masterPolicyOption(
        "socket-policy-port", "Also answer socket policy requests on port N (Flash asks 843).",
        "N");
    const QCommandLineOption faultOption(
        "fault", "Make the game's servers misbehave: one of " + FaultNames() + ".", "NAME");
    const QCommandLineOption logOption("log", "Append one line per request to FILE.", "FILE");
    parser.addOptions({portOption, resourcePortOption, socketPortOption, noPolicyOption,
                       masterPolicyOption, faultOption, logOption});
    parser.process(app);

    const std::optional<quint16> port = ParsePort("port", parser.value(portOption));
    if (!port)
        return std::nullopt;
    const std::optional<quint16> resources = PortOption(parser, resourcePortOption, *port, 1);
    const std::optional<quint16> socket = PortOption(parser, socketPortOption, *port, 2);
    if (!resources || !socket)
        return std::nullopt;
    Options options;
    options.ports = {*port, *resources, *socket};
    options.logPath = parser.value(logOption);
    options.socketPolicy = !parser.isSet(noPolicyOption);
    if (parser.isSet(masterPolicyOption)) {
        options.masterPolicyPort =
            ParsePort("socket-policy-port", parser.value(masterPolicyOption));
        if (!options.masterPolicyPort)
            return std::nullopt;
    }
    if (parser.isSet(faultOption)) {
        const std::optional<Fault> fault = ParseFault(parser.value(faultOption));
        if (!fault) {
            QTextStream(stderr) << "invalid fault: " << parser.value(faultOption) << Qt::endl;
            return std::nullopt;
        }
        options.fault = *fault;
    }
    return options;
}

// Listens on the port of both loopback addresses, or says why not.
Listeners ListenOrComplain(quint16 port)
{
    Listeners listeners = ListenOnLoopback(port);
    if (listeners.empty())
        QTextStream(stderr) << "cannot listen on port " << port << " of 127.0.0.1 and ::1"
                            << Qt::endl;
    return listeners;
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

    Listeners platformListeners = ListenOrComplain(options->ports.platform);
    if (platformListeners.empty())
        return 1;
    Listeners resourceListeners = ListenOrComplain(options->ports.resources);
    if (resourceListeners.empty())
        return 1;
    SocketGameServer socketServer(log, options->socketPolicy, options->fault);
    if (!socketServer.Listen(options->ports.socket)) {
        QTextStream(stderr) << "cannot listen on port " << options->ports.socket << " of 127.0.0.1"
                            << Qt::endl;
        return 1;
    }
    if (options->masterPolicyPort &&
        !socketServer.ListenForMasterPolicy(*options->masterPolicyPort)) {
        QTextStream(stderr) << "cannot listen on port " << *options->masterPolicyPort
                            << " of 127.0.0.1" << Qt::endl;
        return 1;
    }
    // Free ports (0) are known only now.
    const HostPorts ports = {platformListeners.front()->serverPort(),
                             resourceListeners.front()->serverPort(), socketServer.Port()};

    GameEndpoints game(log);
    HttpHost platform(log, {}, PlatformRoutes(ports, game, ConfigOrigin(ports, options->fault)),
                      std::move(platformListeners));
    HttpHost resources(log, "localhost:" + QString::number(ports.resources), ResourceRoutes(ports),
                       std::move(resourceListeners), FaultyResourceRoutes(options->fault));

    const QuitOnSignal quitOnSignal({SIGTERM, SIGINT});
    // Whoever started us reads these lines to learn the addresses (the ports may be free ones
    // picked by the system).
    QTextStream(stdout) << PlatformOrigin(ports) << "/\n"
                        << ResourceOrigin(ports) << "/\n"
                        << "socket 127.0.0.1:" << ports.socket << Qt::endl;
    return app.exec();
}
