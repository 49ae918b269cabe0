#pragma once
// Textures decoded from content files, with the file each came from, so that they can be decoded and
// uploaded again when the GL context is recreated (its textures are gone with it).

#include <cstddef>
#include <string>
#include <unordered_map>

namespace plat {

class Texture2D;

class ReloadRegistry {
public:
    static ReloadRegistry& getInstance();

    // Remembers that `texture` was decoded from the picture at `contentPath` (relative to the content root);
    // a later call for the same texture replaces the path. Textures take themselves out when destroyed.
    void addTexture(Texture2D* texture, const std::string& contentPath);
    void removeTexture(Texture2D* texture);
    // The recorded path of the texture, or null.
    const std::string* getSourcePath(Texture2D* texture) const;
    size_t size() const { return sources_.size(); }

    // Decodes every recorded picture again and uploads it through the current backend; a file that cannot be
    // read or decoded is logged and skipped. Returns how many textures were reloaded.
    int reloadAll();

private:
    std::unordered_map<Texture2D*, std::string> sources_;
};

} // namespace plat
