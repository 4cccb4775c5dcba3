#pragma once

#include "mainwnd/clientcommands.h"
#include "platform/sharedkeyprotocol.h"

#include <QObject>

class QWidget;

namespace platform {
class SharedKeys;
} // namespace platform

// The window's side of the system-wide keys shared by every client of this user: it reports
// the window to the client holding the keys and turns what that client hands it into actions.
class SharedKeysLink : public QObject {
    Q_OBJECT

public:
    SharedKeysLink(QWidget& window, platform::SharedKeys& keys);

    void ReportShown();
    void ReportInGame();
    void ReportActivated();

    // The keys in effect, and the player's change of them.
    platform::HotkeyChoice Keys() const;
    void ChangeKeys(const platform::HotkeyChoice& keys);

signals:
    void actionRequested(mainwnd::ClientAction action);

private:
    void Follow(const platform::KeyCommand& command);

    QWidget& m_window;
    platform::SharedKeys& m_keys;
};
