#pragma once
// One picture of the scrolling map: an SPX node whose tiles sample whole texels instead of stopping half a
// texel inside their rectangles. Drawn at scale 1 on whole units, every pixel then shows exactly one texel,
// which nearest sampling gives as well as linear sampling, for less work. The map's pictures are made with
// their edge texels repeated around them, so a tile sampled to its very edge never shows its neighbour.

#include "engine/spritex/VkSpriteX.h"

#include <vector>

class MapLayerTile : public VkSpriteX {
public:
    // A tile over the data (and its texture); null when there is no data.
    static MapLayerTile* create(SPXData* data);

    // The texture coordinates the current frame is drawn with (two floats a vertex); empty when it shows
    // nothing.
    const std::vector<float>& drawnTexCoords();

    void draw(plat::Renderer& renderer, const plat::Affine& toWorld) override;

protected:
    friend struct plat::Creation;
    MapLayerTile() = default;
    bool init(SPXData* spx);

private:
    std::vector<float> texCoords_;
    int texCoordsFrame_ = -1; // the frame and data texCoords_ were made for
    const SPXData* texCoordsData_ = nullptr;
};
