/*
 * Remembers which content file a texture was made from, so that reloadAll can read and decode the
 * files again and upload the pixels into the same Texture2D objects. The map holds plain pointers
 * that reloadAll dereferences, so a texture must be taken out before it is destroyed.
 */
#include "plat/ReloadRegistry.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <vector>

namespace plat {

ReloadRegistry& ReloadRegistry::getInstance() {
    // Never destroyed: textures released during exit still take themselves out.
    static ReloadRegistry* instance = new ReloadRegistry();
    return *instance;
}

// Adding a texture again replaces its path; null is ignored.
void ReloadRegistry::addTexture(Texture2D* texture, const std::string& contentPath) {
    if (texture) sources_[texture] = contentPath;
}

void ReloadRegistry::removeTexture(Texture2D* texture) {
    sources_.erase(texture);
}

const std::string* ReloadRegistry::getSourcePath(Texture2D* texture) const {
    const auto it = sources_.find(texture);
    return it == sources_.end() ? nullptr : &it->second;
}

// A file that cannot be read or decoded is logged and skipped before its texture is touched; the
// result counts the uploads.
int ReloadRegistry::reloadAll() {
    int reloaded = 0;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> rgba;
    for (const auto& [texture, path] : sources_) {
        if (!FileUtils::getInstance().readFile(path, bytes)) {
            plat::log("ReloadRegistry::reloadAll ~~ file not found (%s)", path.c_str());
            continue;
        }
        int width = 0, height = 0;
        if (!decodeImage(bytes.data(), bytes.size(), width, height, rgba)) {
            plat::log("ReloadRegistry::reloadAll ~~ cannot decode (%s)", path.c_str());
            continue;
        }
        if (texture->hasPremultipliedAlpha()) premultiplyAlpha(rgba);
        texture->forgetHandle();
        texture->upload(width, height, rgba.data());
        ++reloaded;
    }
    return reloaded;
}

} // namespace plat
