// The desktop host of the game: parses the command line and runs the game in a window or headless.

#include "HostRunner.h"
#include "Options.h"

#include "app/GameApp.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const OptionsResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::fprintf(stderr, "broomstorm: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    if (parsed.options.gallery) {
        std::fprintf(stderr, "broomstorm: the content viewer (--gallery) arrives with a later version\n");
        return 2;
    }
    HostRunner runner(parsed.options, argv[0], [] { return std::make_unique<GameApp>(); });
    return runner.run();
}
