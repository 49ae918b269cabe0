/*
 * Loads pictures into textures and keeps one texture for each key. A file request tries the cache,
 * reads the bytes and hands them on to be decoded, premultiplied, turned into a texture and stored
 * under the path. Textures loaded from files are also entered in the ReloadRegistry, while those
 * made from bytes in memory are not. Callers get bare pointers and the map holds the RefPtr.
 */
#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/ReloadRegistry.h"
#include "plat/Texture2D.h"

namespace plat {

TextureCache& TextureCache::getInstance() {
    // Never destroyed: textures must not be released after the renderer during exit.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    // A hit ends here, so a path already cached is neither read nor registered for reloading
    // again.
    if (Texture2D* cached = getTextureForKey(path)) return cached;
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().readFile(path, bytes)) {
        plat::log("TextureCache::addImage ~~ file not found (%s)", path.c_str());
        return nullptr;
    }
    Texture2D* texture = addImageData(path, bytes.data(), bytes.size());
    // A picture read from the content can be read again when the GL context is recreated.
    if (texture) ReloadRegistry::getInstance().addTexture(texture, path);
    return texture;
}

Texture2D* TextureCache::addImageData(const std::string& key, const uint8_t* data, size_t size) {
    if (Texture2D* cached = getTextureForKey(key)) return cached;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!decodeImage(data, size, width, height, rgba)) {
        plat::log("TextureCache::addImageData ~~ cannot decode (%s)", key.c_str());
        return nullptr;
    }
    textureSizeFits(key, width, height);
    // The pixels are changed in place, so this has to come before createShared takes them.
    premultiplyAlpha(rgba);
    Texture2D* texture = Texture2D::createShared(width, height, rgba.data(), true);
    addTexture(key, texture);
    return texture;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    // A null texture is ignored, and a key already in use gets the new texture in place of the old
    // one.
    if (texture) textures_[key] = RefPtr<Texture2D>(texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    const auto it = textures_.find(key);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& key) {
    textures_.erase(key);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace plat
