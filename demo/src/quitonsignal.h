#pragma once

#include <QObject>

#include <initializer_list>

// Turns the given signals into QCoreApplication::quit(). A signal handler may not touch Qt, so
// it only writes a byte into a socket pair; the event loop notices the byte and quits.
class QuitOnSignal : public QObject {
public:
    explicit QuitOnSignal(std::initializer_list<int> signalNumbers);
    ~QuitOnSignal() override;

private:
    static void OnSignal(int signalNumber);

    static int s_writeEnd;
    int m_sockets[2] = {-1, -1};
};
