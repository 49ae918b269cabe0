/*
 * Maps a font name to a file, and a file with a pixel size to an open font. getFont starts the
 * library if needed, resolves the name, then looks in the cache before opening anything. Both
 * steps remember their results, failures included, because labels ask for their font again and
 * again. The cache owns the fonts it returns, so callers must not close them.
 */
#include "FontCache.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace plat {

namespace {

constexpr const char* kSystemFontDir = "/usr/share/fonts";

std::string lowerCase(std::string text) {
    // tolower is only defined for values in the unsigned char range, hence the parameter type;
    // bytes above 127 may be negative as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

FontCache& FontCache::getInstance() {
    // Never destroyed: open fonts are kept until the process ends.
    static FontCache* instance = new FontCache();
    return *instance;
}

const char* FontCache::fallbackPath() {
    return "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
}

bool FontCache::ensureInit() {
    if (initState_ == InitState::NotYet) {
        // The library may already have been started elsewhere. The outcome is stored, so a failed
        // start is logged once and not repeated.
        if (TTF_WasInit() > 0 || TTF_Init() == 0) {
            initState_ = InitState::Ready;
        } else {
            log("Label ~~ the font library cannot start (%s); labels stay empty", TTF_GetError());
            initState_ = InitState::Failed;
        }
    }
    return initState_ == InitState::Ready;
}

std::string FontCache::findInSystemFonts(const std::string& name) {
    if (!systemIndexed_) {
        // Set before the walk, so a missing or unreadable directory is not scanned again for each
        // unknown name.
        systemIndexed_ = true;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(kSystemFontDir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            const std::filesystem::path& path = it->path();
            // "DejaVuSans.ttf" is entered as "dejavusans.ttf" and "dejavusans", so it is found
            // with or without the extension and in any case. emplace keeps the first file when two
            // share a name.
            systemIndex_.emplace(lowerCase(path.filename().string()), path.string());
            systemIndex_.emplace(lowerCase(path.stem().string()), path.string());
        }
    }
    const auto found = systemIndex_.find(lowerCase(name));
    return found == systemIndex_.end() ? std::string() : found->second;
}

// Content files win over system fonts of the same name. A name with a slash is not looked up in
// the system index, whose keys are bare file names.
std::string FontCache::resolve(const std::string& name) {
    if (const auto known = resolved_.find(name); known != resolved_.end()) return known->second;
    std::string file;
    if (name.empty() || name == "Arial") {
        file = fallbackPath();
    } else if (FileUtils& files = FileUtils::getInstance(); files.isFileExist(name)) {
        file = files.fullPathForFilename(name);
    } else if (name.find('/') == std::string::npos) {
        file = findInSystemFonts(name);
    }
    if (file.empty()) {
        log("Label ~~ font not found (%s), using %s", name.c_str(), fallbackPath());
        file = fallbackPath();
    }
    resolved_.emplace(name, file);
    return file;
}

TTF_Font* FontCache::getFont(const std::string& name, int pixelSize) {
    if (!ensureInit()) return nullptr;
    pixelSize = std::max(1, pixelSize);
    std::string file = resolve(name);
    // The key holds the file and not the name, so two names that lead to the same file share one
    // open font.
    const auto cached = fonts_.find({file, pixelSize});
    if (cached != fonts_.end()) return cached->second;
    TTF_Font* font = isRegularFile(file) ? TTF_OpenFont(file.c_str(), pixelSize) : nullptr;
    if (!font && file != fallbackPath()) {
        // The name led to a file that is no usable font: remember the fallback for it from now on.
        log("Label ~~ cannot open font %s (%s), using %s", file.c_str(), TTF_GetError(), fallbackPath());
        resolved_[name] = fallbackPath();
        // This recurses once at most: the name now resolves to the fallback, for which the
        // condition above is false.
        return getFont(name, pixelSize);
    }
    if (!font) {
        log("Label ~~ cannot open the fallback font %s (%s)", file.c_str(), TTF_GetError());
        // Stored as null so the failure is not repeated (or logged) on every draw.
    }
    fonts_.emplace(std::make_pair(file, pixelSize), font);
    return font;
}

} // namespace plat
