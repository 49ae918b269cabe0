#pragma once
// Reads a texture-atlas JSON file (hash or array layout) and registers one sprite frame per image in the
// sprite-frame cache, named by the image's name without extension behind an optional prefix.

#include <cstddef>
#include <cstdint>
#include <string>

namespace json {

class SpriteFrame {
public:
    // The prefix stays set until the next call (the content loader sets it before every atlas).
    static void setFramePrefix(const std::string& prefix);
    static const std::string& getFramePrefix();

    // Parses the bytes and registers the frames against the texture key; frames finished before an error
    // stay. False on a JSON error or a key or text too long for the reader. `fileName` names the atlas in
    // log lines (the texture key when empty); a frame that reaches outside the texture, when that is already
    // loaded, is logged too.
    static bool readFile(const std::string& textureKey, const uint8_t* bytes, size_t length,
                         const std::string& fileName = "");

    // The longest key and text the reader accepts.
    static constexpr size_t kMaxKeyLength = 63;
    static constexpr size_t kMaxTextLength = 942;
};

} // namespace json
