// Process entry of Fenrow: the command line becomes the application's argument list (the program
// name dropped), then platform start-up, then the run loop. The exit code is the application's.

#include "Core/App/Application.h"
#include "Core/App/WideText.h"
#include "td/Shell/Game.h"
#include "td/Shell/GameOptions.h"

#include <cstdio>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::wstring> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(app::wideFromUtf8(argv[i]));

    const GameOptions options = GameOptions::parse(arguments);
    if (options.help)
    {
        std::fputs(GameOptions::helpText(), stdout);
        return 0;
    }
    if (!options.error.empty())
    {
        std::fprintf(stderr, "fenrow: %s\n%s", app::utf8FromWide(options.error).c_str(), GameOptions::helpText());
        return 2;
    }

    Game::registerFactory();
    app::Application& application = app::Application::instance();
    application.setArguments(std::move(arguments));
    if (application.platformInit() != CV_OK)
        return 0;
    (void)application.run();
    return application.exitCode();
}
