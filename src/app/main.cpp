#include "app/veskapp.h"
#include "platform/processenvironment.h"
#include "platform/profilelock.h"
#include "platform/rendering.h"
#include "webhost/flashscheme.h"

int main(int argc, char** argv)
{
    platform::PrepareProcessEnvironment();
    webhost::RegisterFlashScheme();
    // Held until the application object, and the browser engine with it, has written the
    // profile's last files.
    platform::ProfileLock profileLock;
    CVeskApp app(argc, argv);
    switch (app.ClaimProfile(profileLock)) {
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
