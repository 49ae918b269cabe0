#pragma once
// One white 64 x 64 texture for the whole test program: sprite data that only needs a sheet to point at.

#include "plat/Ref.h"
#include "plat/Texture2D.h"

#include <cstdint>
#include <vector>

inline plat::Texture2D* whiteSheet() {
    static plat::RefPtr<plat::Texture2D> texture;
    if (!texture) {
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        texture = plat::Texture2D::createWithRGBA(64, 64, pixels.data());
    }
    return texture.get();
}
