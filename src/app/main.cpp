#include "app/commandline.h"
#include "app/veskapp.h"
#include "platform/processenvironment.h"
#include "platform/profilelock.h"
#include "platform/rendering.h"
#include "webhost/flashscheme.h"

#include <cstdio>

int main(int argc, char** argv)
{
    platform::PrepareProcessEnvironment();
    webhost::RegisterFlashScheme();
    // Held until the application object, and the browser engine with it, has written the
    // profile's last files.
    platform::ProfileLock profileLock;
    CVeskApp app(argc, argv);
    const CommandLine commandLine = ParseCommandLine(CVeskApp::arguments());
    if (!commandLine.start) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(commandLine.message));
        return commandLine.exitCode;
    }
    switch (app.ClaimProfile(profileLock, *commandLine.start)) {
    case platform::ProfileClaim::Ours:
        break;
    case platform::ProfileClaim::HandedOver:
        return 0;
    case platform::ProfileClaim::Refused:
        return 1;
    }
    platform::ChooseRendering();
    if (!app.InitInstance())
        return app.ExitInstance(1);
    return app.ExitInstance(app.exec());
}
