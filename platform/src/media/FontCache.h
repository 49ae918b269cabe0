#pragma once
// Opens TrueType fonts by name and size for text labels, and keeps them open for the life of the process.
// "Arial" and "" mean Liberation Sans; other names are content paths, absolute paths or font file names under
// /usr/share/fonts. A name that finds no font is reported once and the fallback is used instead.

#include <map>
#include <string>
#include <unordered_map>
#include <utility>

typedef struct _TTF_Font TTF_Font;

namespace plat {

class FontCache {
public:
    static FontCache& getInstance();

    // The font for a name at a pixel size; null only when not even the fallback font can be opened.
    TTF_Font* getFont(const std::string& name, int pixelSize);
    // The file a name resolves to (the fallback when nothing else matches).
    std::string resolve(const std::string& name);

    static const char* fallbackPath();

private:
    FontCache() = default;
    bool ensureInit();
    std::string findInSystemFonts(const std::string& name);

    enum class InitState { NotYet, Ready, Failed };
    InitState initState_ = InitState::NotYet;
    std::unordered_map<std::string, std::string> resolved_;    // name -> file
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;   // (file, size) -> open font
    std::unordered_map<std::string, std::string> systemIndex_; // lower-case file name and stem -> file
    bool systemIndexed_ = false;
};

} // namespace plat
