#include "app/veskapp.h"
#include "platform/processenvironment.h"
#include "platform/rendering.h"
#include "webhost/flashscheme.h"

int main(int argc, char** argv)
{
    platform::PrepareProcessEnvironment();
    RegisterFlashScheme();
    CVeskApp app(argc, argv);
    platform::ChooseRendering();
    if (!app.InitInstance())
        return app.ExitInstance(1);
    return app.ExitInstance(app.exec());
}
