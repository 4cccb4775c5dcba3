#pragma once

#include <QtGlobal>

#include <cstddef>
#include <optional>
#include <vector>

namespace platform {

// What the client that holds the system-wide keys knows of one running client, itself
// included.
struct SharedKeyClient {
    bool shown = true;
    bool inGame = false;
    // When its window last became active (ms since the epoch); 0 while it never has.
    qint64 activatedAt = 0;
    // Its top-level X window; 0 while unknown.
    quint32 window = 0;
};

// The boss key hides every client while any of them shows its window, and shows them all
// once all are hidden.
enum class BossKeyMove { HideAll, ShowAll };
BossKeyMove BossKeyMoveFor(const std::vector<SharedKeyClient>& clients);

// The client that reloads on F5 and takes the screenshot on F8: the one whose window is the
// desktop's active window (activeWindow, 0 when unknown) or, when none is, the one whose window
// was active last; among clients never activated, the first listed (the key holder lists
// itself first). Nothing when there are no clients. The desktop's word comes first because a
// client that loses the focus and gets it back within a moment is never told it lost it.
std::optional<std::size_t> KeyTarget(const std::vector<SharedKeyClient>& clients,
                                     quint32 activeWindow = 0);

// F8 is grabbed only while the key's target shows a game page, so that elsewhere it stays
// the other programs' key.
bool ScreenshotKeyWanted(const std::vector<SharedKeyClient>& clients);

} // namespace platform
