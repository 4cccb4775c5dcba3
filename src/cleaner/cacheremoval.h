#pragma once

#include <functional>
#include <vector>

class QString;
class QWebEngineProfile;

namespace saves {
struct FlashSavesPlace;
}

namespace cleaner {

// One step of a clean-up. File walks run on a worker thread so that the window keeps painting
// while thousands of files go; calls into the browser engine run on the UI thread, where the
// engine lives, and end when the engine answers.
// A step that cannot do what the later steps rely on (the saves' backup before the saves go)
// stops the run: the steps after it do not run.
struct CleanupStep {
    enum class RunsOn { WorkerThread, UiThread };
    // Called with false to stop the run.
    using Done = std::function<void(bool carryOn)>;

    RunsOn runsOn;
    // WorkerThread: the whole step, done when it returns; false stops the run.
    std::function<bool()> work;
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
// data that the Flash emulator keeps in the profile's local storage of the game pages, as place
// says where they are. The saves it is about to delete are first written to a new backup in
// backupsFolder; when that fails, the run stops before anything is deleted.
CleanupSteps CleanFlashSaves(QWebEngineProfile* profile, const saves::FlashSavesPlace& place,
                             const QString& backupsFolder);

} // namespace cleaner
