#pragma once
// The host's command line: what a run should do, parsed from argv without touching SDL or the game.

#include "plat/Types.h"

#include <string>
#include <vector>

struct Options {
    bool headless = false;
    int frames = 0; // 0: run until the window closes or the game exits
    bool fixedStep = false;
    bool hasSeed = false;
    long seed = 0;
    std::string saveDir;    // empty: the XDG data directory
    std::string contentDir; // empty: the built or installed content
    std::string screenshot;
    std::string touchScript;
    bool gallery = false;
    bool stats = false;
    // At exit, list every texture drawn with the largest scale it was drawn at.
    bool textureReport = false;
    int windowWidth = int(plat::kCanvasWidth);
    int windowHeight = int(plat::kCanvasHeight);
    bool mute = false;
    bool help = false;
    bool autoplay = false;
    // The built-in player's skill: novice, average or expert.
    std::string autoplaySkill = "average";
    // Steps without drawing, but for the frame a screenshot captures.
    bool logicOnly = false;
    std::string record; // empty: no recording
    std::string replay; // empty: no replay; else a recording that names its seed
};

struct OptionsResult {
    bool ok = false;
    Options options;
    std::string error; // what was wrong, when ok is false
};

// Parses the arguments after the program name; a wrong option or value gives ok == false.
OptionsResult parseOptions(const std::vector<std::string>& args);

// The usage text printed for --help and after a wrong option.
std::string usageText();

// The command line of the host program `program`: true with the options when the run goes on; false with
// the exit status when it ends here (2 after a wrong option, the reason and the usage on standard error; 0
// after --help, the usage on standard output).
bool parseCommandLine(const char* program, int argc, char** argv, Options& options, int& exitStatus);
