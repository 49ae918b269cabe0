/*
 * Computes a star of light pixel by pixel on first use, uploads it as a texture and keeps it in
 * the TextureCache, where later calls find it.
 */
#include "StarTexture.h"

#include "plat/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace plat {

namespace {

constexpr const char* kKey = "demo/star";

// Brightness at (x, y) in [-1, 1]^2: a round glow plus thin spikes along both axes.
float starLight(float x, float y) {
    const float r = std::sqrt(x * x + y * y);
    const float glow = std::exp(-r * r * 9.0f);
    const float core = std::exp(-r * r * 60.0f);
    const float spikeX = std::exp(-y * y * 400.0f) * std::max(0.0f, 1.0f - std::fabs(x));
    const float spikeY = std::exp(-x * x * 400.0f) * std::max(0.0f, 1.0f - std::fabs(y));
    // Full strength up to r = 0.75, half at 0.875 and zero from 1 outward.
    const float edge = std::clamp((1.0f - r) * 4.0f, 0.0f, 1.0f); // nothing reaches the quad's rim
    return std::clamp((glow * 0.7f + core + (spikeX + spikeY) * 0.6f) * edge, 0.0f, 1.0f);
}

} // namespace

Texture2D* StarTexture::get() {
    TextureCache& cache = TextureCache::getInstance();
    if (Texture2D* cached = cache.getTextureForKey(kKey)) return cached;
    std::vector<uint8_t> rgba(size_t(kSize) * kSize * 4);
    for (int row = 0; row < kSize; ++row) {
        for (int col = 0; col < kSize; ++col) {
            // Samples at pixel centres, which keeps the star symmetric: with kSize 64, column 0
            // gives -0.984375 and column 63 gives 0.984375.
            const float x = (col + 0.5f) / kSize * 2.0f - 1.0f;
            const float y = (row + 0.5f) / kSize * 2.0f - 1.0f;
            // starLight is clamped to 0..1, so the rounded product fits in a byte.
            const uint8_t a = uint8_t(std::lround(starLight(x, y) * 255.0f));
            uint8_t* p = &rgba[(size_t(row) * kSize + col) * 4];
            // White light stored premultiplied: colour equals alpha.
            p[0] = p[1] = p[2] = p[3] = a;
        }
    }
    Texture2D* texture = Texture2D::createWithRGBA(kSize, kSize, rgba.data(), true);
    // A failure is not cached, so the next call tries again.
    if (!texture) return nullptr;
    cache.addTexture(kKey, texture);
    return texture;
}

} // namespace plat
