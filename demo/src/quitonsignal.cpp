#include "quitonsignal.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

int QuitOnSignal::s_writeEnd = -1;

QuitOnSignal::QuitOnSignal(std::initializer_list<int> signalNumbers)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, m_sockets) != 0)
        qFatal("socketpair failed");
    s_writeEnd = m_sockets[0];

    const auto* notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(m_sockets[1], &byte, 1);
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = &QuitOnSignal::OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : signalNumbers)
        ::sigaction(signalNumber, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    s_writeEnd = -1;
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
}

void QuitOnSignal::OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(s_writeEnd, &byte, 1);
}
