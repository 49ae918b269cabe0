#pragma once
// Runs a shell command line for tests that drive whole programs: its exit status, or -1 when it did not exit.

#include <cstdlib>
#include <string>
#include <sys/wait.h>

inline int shell(const std::string& command) {
    const int raw = std::system(command.c_str());
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

inline bool haveTool(const std::string& name) {
    return shell("command -v " + name + " >/dev/null 2>&1") == 0;
}
