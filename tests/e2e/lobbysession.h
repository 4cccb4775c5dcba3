#pragma once

#include "demoplatform.h"
#include "e2eharness.h"

#include <QPoint>
#include <QStringList>

#include <memory>

namespace e2e {

// How most end-to-end tests begin: the demo platform, and a client started on it whose
// lobby shows the landing page.
struct LobbySession {
    DemoPlatform demo;
    std::unique_ptr<Client> client;
    WindowId window = 0;
    QPoint origin;

    // Starts the client with the platform's addresses and extraEnvironment, and waits until
    // the landing page is on screen. Empty when it is; otherwise
    // what went wrong.
    QString Start(const QStringList& extraEnvironment = {});
};

} // namespace e2e
