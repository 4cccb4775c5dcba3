#pragma once

#include <QString>
#include <QUrl>

namespace webhost {

// Why the client shows its own page instead of the one it was asked for.
enum class PageFailure {
    Unreachable,  // the server could not be reached
    Silent,       // the load made no progress for kStallBound
    RendererDied, // the page's renderer died twice in a short time
};

// The client's own page in place of the one at address: what went wrong, the address's host
// and a "重试" button. The host is escaped.
QString FailurePageHtml(PageFailure failure, const QUrl& address);

// Where the retry button leads: a blank page of the client's own that asks for the failed
// page again, so that the client loads it itself, the way F5 and the countdown do.
QUrl FailurePageRetryAddress();

} // namespace webhost
