/*
 * Turns process signals into a Qt signal by way of a socket pair. The handler writes the signal's
 * number as one byte, the notifier wakes the event loop, and Receive reads the byte and emits it
 * from ordinary code. The two ends are globals because a signal handler gets no object, which is
 * why one instance at a time may exist.
 */
#include "platform/quitsignals.h"

#include "platform/platformlog.h"

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler may only write; the event loop reads the other end.
int g_writeEnd = -1;
int g_readEnd = -1;

void OnSignal(int signalNumber)
{
    // Allocating, logging or emitting here could deadlock on a lock the interrupted code holds;
    // write is allowed in a handler.
    const char byte = static_cast<char>(signalNumber);
    (void)!::write(g_writeEnd, &byte, 1);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        qCWarning(lcPlatform) << "Signals to end cannot reach the client; it ends at once on them";
        // No handler is installed yet and m_notifier stays null, which tells the destructor there
        // is nothing to undo.
        return;
    }
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    m_notifier = std::make_unique<QSocketNotifier>(g_readEnd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &QuitSignals::Receive);
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Last, once both ends and the notifier are in place: a signal that comes right away already
    // has somewhere to write.
    for (const int signalNumber : kQuitSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    if (!m_notifier)
        return;
    // The handlers go before the sockets close, or a late signal would write to a closed or reused
    // descriptor.
    for (const int signalNumber : kQuitSignals)
        std::signal(signalNumber, SIG_DFL);
    m_notifier.reset();
    ::close(g_readEnd);
    ::close(g_writeEnd);
    g_readEnd = g_writeEnd = -1;
}

void QuitSignals::Receive()
{
    char byte = 0;
    if (::read(g_readEnd, &byte, 1) != 1)
        return;
    qCInfo(lcPlatform) << "Ending on signal" << int(byte);
    emit quitRequested(byte);
}

} // namespace platform
