// Feeds arbitrary bytes to the texture-atlas reader: it must log and stop, never crash or hang.
#include "engine/xdf/JsonSpriteFrame.h"

#include "FuzzInput.h"
#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] {
        // The first byte picks whether frames get a prefix, so both naming paths are explored.
        json::SpriteFrame::setFramePrefix(size > 0 && (data[0] & 1) ? "fuzz" : "");
        json::SpriteFrame::readFile("fuzz-texture", data, size);
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
    });
}
