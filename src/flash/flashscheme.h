#pragma once

#include "flash/flashfiles.h"

#include <QUrl>
#include <QWebEngineUrlSchemeHandler>

// The client's own URL scheme, through which hosted pages load the Flash emulator. Its
// content ignores the page's Content-Security-Policy, as a browser's plug-in did, so the
// emulator plays on pages whose policy allows only their own scripts and connections, and
// it needs no port: nothing outside the client can reach it.
namespace flash {

inline constexpr char kFlashScheme[] = "vesk-flash";

// Makes the scheme and the network route's (routerequest.h) known to the engine; call before
// the application object exists.
void RegisterFlashScheme();

// "vesk-flash:/", where the served files live.
QUrl FlashSchemeBase();

// The served file a request address names: exactly a path of the table; nothing otherwise.
const ServedFile* FindServedFile(const ServedFiles& files, const QUrl& url);

} // namespace flash

// Answers the scheme's requests with exactly the files in its table, read-only.
class FlashSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    explicit FlashSchemeHandler(flash::ServedFiles files, QObject* parent = nullptr);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    flash::ServedFiles m_files;
};
