// The platform's demonstration, run by the desktop host with the game's own command line.

#include "DemoApp.h"
#include "HostRunner.h"
#include "Options.h"

#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    Options options;
    int status = 0;
    if (!parseCommandLine("broomdemo", argc, argv, options, status)) return status;
    if (options.gallery) {
        std::fprintf(stderr, "broomdemo: the content viewer (--gallery) belongs to broomstorm\n");
        return 2;
    }
    HostRunner runner(options, argv[0], [] { return std::make_unique<DemoApp>(); });
    return runner.run();
}
