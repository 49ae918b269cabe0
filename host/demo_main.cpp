// The platform's demonstration, run by the desktop host with the game's own command line.

#include "DemoApp.h"
#include "HostRunner.h"
#include "Options.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Returns 2 for a bad command line or --gallery and 0 for help; otherwise the runner's result is
// the exit status.
int main(int argc, char** argv) {
    const OptionsResult parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::fprintf(stderr, "broomdemo: %s\n%s", parsed.error.c_str(), usageText().c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::printf("%s", usageText().c_str());
        return 0;
    }
    if (parsed.options.gallery) {
        std::fprintf(stderr, "broomdemo: the content viewer (--gallery) belongs to broomstorm\n");
        return 2;
    }
    // The runner receives a factory, not a finished object, so no DemoApp exists until the runner
    // calls it.
    HostRunner runner(parsed.options, argv[0], [] { return std::make_unique<DemoApp>(); });
    return runner.run();
}
