// Process entry of Fenrow: the command line becomes the application's argument list (the program
// name dropped), then platform start-up, then the run loop. The exit code is the application's:
// 0 after a normal end, --help or --version, 1 when start-up fails (no usable data folder), 2 for
// an unknown option.

#include "Core/App/WideText.h"
#include "Framework/GameApplication.h"
#include "td/Manifest/TDDataManifest.h"
#include "td/Shell/Game.h"
#include "td/Shell/GameOptions.h"

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> missingStartupFiles()
{
    std::vector<std::wstring> missing;
    for (const std::string& path : td::manifest::missingStartupFiles())
        missing.push_back(app::wideFromUtf8(path));
    return missing;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(app::wideFromUtf8(argv[i]));

    Game::registerFactory();
    framework::GameApplication& application = framework::GameApplication::get();
    application.setArguments(std::move(arguments));
    application.setProgramInfo(L"fenrow", app::wideFromUtf8(FENROW_VERSION));
    application.setStartupCheck(&missingStartupFiles);
    GameOptions::addTo(application.commandLine());
    if (application.platformInit() != CV_OK)
        return 1;
    (void)application.run();
    return application.exitCode();
}
