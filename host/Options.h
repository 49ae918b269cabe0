#pragma once
// The host's command line: what a run should do, parsed from argv without touching SDL or the game.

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
    int windowWidth = 480;
    int windowHeight = 857;
    bool mute = false;
    bool help = false;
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
