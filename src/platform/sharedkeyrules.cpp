/*
 * Pure decisions over the key holder's list of clients: which way the boss key moves, who gets a
 * key, and whether the screenshot key is wanted. The functions keep no state, so each answer rests
 * on the arguments alone.
 */
#include "platform/sharedkeyrules.h"

#include <algorithm>

namespace platform {

BossKeyMove BossKeyMoveFor(const std::vector<SharedKeyClient>& clients)
{
    // An empty list counts as nothing shown and gives ShowAll.
    const bool anyShown = std::any_of(clients.begin(), clients.end(),
                                      [](const SharedKeyClient& client) { return client.shown; });
    return anyShown ? BossKeyMove::HideAll : BossKeyMove::ShowAll;
}

std::optional<std::size_t> KeyTarget(const std::vector<SharedKeyClient>& clients,
                                     quint32 activeWindow)
{
    if (clients.empty())
        return std::nullopt;
    const auto active =
        std::find_if(clients.begin(), clients.end(), [activeWindow](const SharedKeyClient& client) {
            // Without the zero check, an unknown active window would match a client whose own
            // window is still 0.
            return activeWindow != 0 && client.window == activeWindow;
        });
    if (active != clients.end())
        return static_cast<std::size_t>(active - clients.begin());
    // max_element keeps the first of equals, so the first listed wins a tie.
    const auto last = std::max_element(
        clients.begin(), clients.end(), [](const SharedKeyClient& a, const SharedKeyClient& b) {
            // Times 0, 500, 500 pick index 1.
            return a.activatedAt < b.activatedAt;
        });
    return static_cast<std::size_t>(last - clients.begin());
}

bool ScreenshotKeyWanted(const std::vector<SharedKeyClient>& clients)
{
    const std::optional<std::size_t> target = KeyTarget(clients);
    return target && clients[*target].inGame;
}

} // namespace platform
