/*
 * Picks default folders from the environment and the executable's location, without creating
 * anything.
 */
#include "HostPaths.h"

#include <filesystem>
#include <system_error>

#ifndef BROOM_BUILT_CONTENT_DIR
#define BROOM_BUILT_CONTENT_DIR "content"
#endif

namespace fs = std::filesystem;

std::string HostPaths::defaultSaveDir(const char* xdgDataHome, const char* home) {
    // A relative or empty value falls through to the home folder.
    if (xdgDataHome && xdgDataHome[0] == '/') return (fs::path(xdgDataHome) / "broomstorm").string() + "/";
    if (home && home[0] != '\0') return (fs::path(home) / ".local/share/broomstorm").string() + "/";
    return {};
}

std::string HostPaths::defaultContentDir(const std::string& executablePath) {
    std::error_code ec;
    // Symbolic links are resolved first, so a linked executable finds the content beside its real
    // file; /usr/bin/game also tries /usr/share/broomstorm/content.
    const fs::path exe = fs::canonical(executablePath, ec);
    if (!ec) {
        const fs::path dir = exe.parent_path();
        for (const fs::path& candidate : {dir / "content", dir / ".." / "share" / "broomstorm" / "content"}) {
            if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
        }
    }
    return BROOM_BUILT_CONTENT_DIR;
}
