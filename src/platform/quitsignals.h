#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

namespace platform {

// SIGTERM, SIGINT and SIGHUP (a desktop logging out, a shutdown, Ctrl+C) become a signal of
// the event loop, so the client ends the way a player's exit does and the browser engine
// writes the login and the saves it still holds. Without it the process would die at once.
// One per process: it owns the handlers while it lives.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signalNumber);

private:
    void Receive();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace platform
