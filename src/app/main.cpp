#include "app/commandline.h"
#include "app/startfailure.h"
#include "app/veskapp.h"
#include "flash/flashscheme.h"
#include "platform/displaycheck.h"
#include "platform/processenvironment.h"
#include "platform/profilelock.h"
#include "platform/qttranslations.h"
#include "platform/rendering.h"

#include <cstdio>

namespace {

QStringList Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

int Print(const CommandLine& commandLine)
{
    std::FILE* stream = commandLine.exitCode == 0 ? stdout : stderr;
    std::fprintf(stream, "%s\n", qUtf8Printable(commandLine.message));
    return commandLine.exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    platform::PrepareProcessEnvironment();
    // Read before the toolkit starts: help, version and a wrong command line need no display.
    const CommandLine commandLine = ParseCommandLine(Arguments(argc, argv));
    if (!commandLine.start)
        return Print(commandLine);
    const StartOptions& options = *commandLine.start;
    const QString missingDisplay = platform::MissingDisplay();
    if (!missingDisplay.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(missingDisplay));
        return 1;
    }
    flash::RegisterFlashScheme();
    // Held until the application object, and the browser engine with it, has written the
    // profile's last files.
    platform::ProfileLock profileLock;
    CVeskApp app(argc, argv);
    const platform::QtTranslations qtTranslations;
    const platform::ProfileClaim claim = app.ClaimProfile(profileLock, options);
    switch (claim) {
    case platform::ProfileClaim::Ours:
        break;
    case platform::ProfileClaim::HandedOver:
        return 0;
    case platform::ProfileClaim::Unwritable:
    case platform::ProfileClaim::HolderSilent:
        TellStartFailure(claim, app.DataFolder());
        return 1;
    }
    platform::ChooseRendering();
    if (!app.InitInstance())
        return app.ExitInstance(1);
    return app.ExitInstance(app.exec());
}
