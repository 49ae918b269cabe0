#pragma once
// Where the host finds content and keeps save data when the command line does not say.

#include <string>

class HostPaths {
public:
    // $XDG_DATA_HOME/broomstorm/ when that is an absolute path, else $HOME/.local/share/broomstorm/;
    // empty when neither variable helps.
    static std::string defaultSaveDir(const char* xdgDataHome, const char* home);
    // The content folder next to the executable, else the installed share folder, else the build's own.
    static std::string defaultContentDir(const std::string& executablePath);
};
