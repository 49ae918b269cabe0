/*
 * Draws a sprite frame with texture coordinates widened to whole texels. drawnTexCoords builds
 * them from the sprite data and keeps them until the frame or the data changes; draw pairs them
 * with the frame's own vertices and submits both, or leaves the work to VkSpriteX when there is
 * nothing to widen.
 */
#include "battle/MapLayerTile.h"

#include "plat/Renderer.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int kVerticesPerTile = 6;
} // namespace

MapLayerTile* MapLayerTile::create(SPXData* data) {
    return data ? plat::makeAutoreleased<MapLayerTile>(data) : nullptr;
}

bool MapLayerTile::init(SPXData* spx) {
    return VkSpriteX::init(spx);
}

const std::vector<float>& MapLayerTile::drawnTexCoords() {
    const SPXData* spx = getData();
    const int index = getCurrentFrameIndex();
    if (index == texCoordsFrame_ && spx == texCoordsData_) return texCoords_;
    // The key is stored before the early return, so a frame without coordinates is remembered as
    // empty too. The returned reference is to the cache, which a call for another frame rewrites.
    texCoordsFrame_ = index;
    texCoordsData_ = spx;
    texCoords_.clear();
    const plat::Texture2D* texture = spx ? spx->getTexture2D() : nullptr;
    const float* uv = spx && index >= 0 ? spx->getFrameTexCoords(index) : nullptr;
    if (!texture || !uv) return texCoords_;
    const int tiles = spx->getTileCount(index);
    const float width = float(texture->getPixelsWide()), height = float(texture->getPixelsHigh());
    texCoords_.assign(uv, uv + size_t(tiles) * kVerticesPerTile * 2);
    for (int t = 0; t < tiles; ++t) {
        float* tile = texCoords_.data() + size_t(t) * kVerticesPerTile * 2;
        float u0 = tile[0], u1 = tile[0], v0 = tile[1], v1 = tile[1];
        for (int k = 1; k < kVerticesPerTile; ++k) {
            u0 = std::min(u0, tile[2 * k]);
            u1 = std::max(u1, tile[2 * k]);
            v0 = std::min(v0, tile[2 * k + 1]);
            v1 = std::max(v1, tile[2 * k + 1]);
        }
        // The tile's rectangle widened to the whole texels it lies in (its data stops within a texel of
        // them).
        const float left = std::floor(u0 * width + 0.25f) / width,
                    right = std::ceil(u1 * width - 0.25f) / width;
        // The quarter texel absorbs rounding: a top edge at 10.5 or 9.9 texels gives 10, and a
        // bottom edge at 20.5 gives 21 but one at 20.1 gives 20.
        const float top = std::floor(v0 * height + 0.25f) / height,
                    bottom = std::ceil(v1 * height - 0.25f) / height;
        // The exact comparison holds because u0 and v0 were copied from these very values. Each
        // tile must be an upright rectangle, since a corner not at the minimum goes to the far
        // edge.
        for (int k = 0; k < kVerticesPerTile; ++k) {
            tile[2 * k] = tile[2 * k] == u0 ? left : right;
            tile[2 * k + 1] = tile[2 * k + 1] == v0 ? top : bottom;
        }
    }
    return texCoords_;
}

void MapLayerTile::draw(plat::Renderer& renderer, const plat::Affine& toWorld) {
    const std::vector<float>& uv = drawnTexCoords();
    const SPXData* spx = getData();
    const int index = getCurrentFrameIndex();
    // An empty frame or a missing program is the plain sprite's business, and so is what it says about it.
    if (uv.empty() || !getShaderProgram() || index < 0 || spx->getTileCount(index) == 0) {
        VkSpriteX::draw(renderer, toWorld);
        return;
    }
    const plat::Color3B& tint = getColor();
    plat::VertexView view;
    view.count = int(uv.size() / 2);
    view.positions = spx->getFrameVertices(index, getIsMirror());
    view.texCoords = uv.data();
    view.constantColor = plat::Color4B{tint.r, tint.g, tint.b, getOpacity()};
    plat::DrawState state;
    state.texture = getTexture();
    state.program = getShaderProgram();
    state.blend = getBlendFunc();
    renderer.submit(state, toWorld, view);
}
