#pragma once

#include <functional>
#include <vector>

class QWebEngineProfile;

namespace cleaner {

// One step of a clean-up. File walks run on a worker thread so that the window keeps painting
// while thousands of files go; calls into the browser engine run on the UI thread, where the
// engine lives, and end when the engine answers.
struct CleanupStep {
    enum class RunsOn { WorkerThread, UiThread };
    using Done = std::function<void()>;

    RunsOn runsOn;
    // WorkerThread: the whole step, done when it returns.
    std::function<void()> work;
    // UiThread: starts the step, which calls done once when it has ended.
    std::function<void(Done)> start = {};
};
using CleanupSteps = std::vector<CleanupStep>;

// The clean-up behind the browser box: the profile's cache folder emptied, which drops every
// cached page. Cookies stay, so a logged-in player stays logged in. Call it on the UI thread;
// it reads the profile.
CleanupSteps CleanBrowserCache(const QWebEngineProfile* profile);

// The clean-up behind the Flash box: the resource host's folders under the Flash Player's data
// folder (a missing data folder makes that step do nothing), then the resource host's saved
// data that the Flash emulator keeps in the profile's local storage of the game pages.
CleanupSteps CleanFlashData(QWebEngineProfile* profile);

} // namespace cleaner
