// The desktop host of the game: parses the command line and runs the game, or its content viewer, in a
// window or headless.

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
    const bool gallery = parsed.options.gallery;
    HostRunner runner(parsed.options, argv[0], [gallery] {
        auto app = std::make_unique<GameApp>();
        app->setShowGallery(gallery);
        return app;
    });
    return runner.run();
}
