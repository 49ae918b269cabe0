/*
 * Scrolls two stacked tiles down a step each frame and runs a state machine that swaps their
 * pictures while an opaque flash hides them. enterDarkSpace starts the run kFlashIn, kFlashHold,
 * kFlashOut, kDark, then the three flash states again and kNormal; darkFlag, toggled at each hold,
 * tells the two flashes apart. doUpdate decides when a state ends and sets the timer, while
 * setState does the work of entering it. Whenever tiles are loaded or moved, updateTileDrawing
 * picks their blending and filtering again. The coin rows run on a timer of their own and need the
 * battle pointer.
 */
#include "battle/MapLayer.h"

#include "base/BattleWorld.h"
#include "base/GameRandom.h"
#include "base/Global.h"
#include "battle/MapLayerTile.h"
#include "enemy/MoneyCoin.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "player/PlayerPlane.h"

#include "plat/Director.h"
#include "plat/LayerGradient.h"
#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char kNormalTiles[] = "900001";
constexpr char kDarkBackdrop[] = "900007";
constexpr char kDarkTiles[] = "900008";
constexpr char kCoinTimer[] = "MapLayer.coinRows";
constexpr int kFlashZ = 500;
// 255 is a multiple of 3, so a fade takes 85 equal steps, and one more frame to notice that it has
// ended.
constexpr int kFlashStep = 3;
constexpr float kHoldFrames = 60;
constexpr float kDarkFrames = 300;
constexpr float kDarkHeightA = 1283;
constexpr float kDarkHeightB = 1197;
constexpr float kLeapMargin = 50;
constexpr float kCoinSpacing = 30;

// A fresh map picture of the sprite resource `id`; null (and a line) when the content lacks it.
MapLayerTile* makeTile(const char* id) {
    // create answers null for null data, so a missing resource and a failed tile end in the same
    // log line; callers must test the result.
    MapLayerTile* tile = MapLayerTile::create(ResourcesManager::getInstance()->getSpxData(id));
    if (!tile) plat::log("MapLayer ~~ no sprite data under id (%s) !!!", id);
    return tile;
}

} // namespace

MapLayer* MapLayer::create() {
    return plat::makeAutoreleased<MapLayer>();
}

MapLayer::MapLayer() = default;
MapLayer::~MapLayer() = default;

VkSpriteX* MapLayer::getTileA() const {
    return tileA.get();
}

VkSpriteX* MapLayer::getTileB() const {
    return tileB.get();
}

VkSpriteX* MapLayer::getDarkBackdrop() const {
    return darkBackdrop.get();
}

bool MapLayer::init() {
    if (!plat::Layer::init()) return false;
    // A soft cream-to-sky glow rather than pure white: the warm, dark-rimmed enemy shots stand out on it.
    const plat::Color4B cream{255, 246, 226, 255}, sky{196, 212, 255, 255};
    flashLayer = plat::RefPtr<plat::LayerGradient>(plat::LayerGradient::create(cream, sky));
    // setState and applyFlashAlpha use the flash layer without a test, so a map without one must
    // not come into being.
    if (!flashLayer) return false;
    flashLayer->setOpacity(uint8_t(flashAlpha));
    flashLayer->setPosition(0, 0);
    flashLayer->setVisible(false);
    addChild(flashLayer.get(), kFlashZ);
    return true;
}

void MapLayer::onEnter() {
    plat::Layer::onEnter();
    scheduleUpdate();
    // Entering the scene again must not reload the tiles, which would put them back at their
    // starting places and reset a running dark phase to kNormal.
    if (!tilesLoaded) {
        tilesLoaded = true;
        loadNormalTiles();
        setState(kNormal);
    }
}

void MapLayer::removeTile(plat::RefPtr<MapLayerTile>& tile) {
    if (!tile) return;
    // Filtering belongs to the texture, so another tile with the same picture turns linear too
    // until updateTileDrawing next runs.
    if (plat::Texture2D* texture = tile->getTexture()) texture->setNearestFiltering(false);
    tile->removeFromParentAndCleanup(true);
    tile.reset();
}

void MapLayer::removeTiles() {
    removeTile(tileA);
    removeTile(tileB);
}

void MapLayer::loadNormalTiles() {
    const int level = Global::instance()->getMapLevel();
    tileA = plat::RefPtr<MapLayerTile>(makeTile(kNormalTiles));
    tileB = plat::RefPtr<MapLayerTile>(makeTile(kNormalTiles));
    float scale = 1;
    plat::Rect bounds;
    // Map levels count from 1 and the picture's actions from 0: level 3 shows action 2. The scale
    // is uniform, so a picture half as wide as the canvas is drawn at scale 2 and its height
    // doubles as well.
    if (tileA && tileA->getFrameBounds(level - 1, bounds) && bounds.size.width > 0) {
        scale = plat::kCanvasWidth / bounds.size.width;
        heightA = heightB = scale * bounds.size.height;
    } else {
        plat::log("MapLayer ~~ no background frame %d in %s !!!", level - 1, kNormalTiles);
        // The heights must stay above zero even without a picture, because their sum is the
        // distance a tile leaps.
        heightA = heightB = plat::kCanvasHeight;
    }
    for (VkSpriteX* tile : {tileA.get(), tileB.get()}) {
        if (!tile) continue;
        tile->setAction(level - 1);
        tile->setFrame(0);
        tile->setScale(scale);
        addChild(tile);
    }
    if (tileA) tileA->setPosition(0, 0);
    if (tileB) tileB->setPosition(0, heightA);
    updateTileDrawing();
}

void MapLayer::loadDarkTiles() {
    removeTiles();
    darkBackdrop = plat::RefPtr<MapLayerTile>(makeTile(kDarkBackdrop));
    // The backdrop lies below the tiles and stands still, as doUpdate moves only tileA and tileB.
    // removeTiles leaves it alone, so setState takes it off separately.
    if (darkBackdrop) addChild(darkBackdrop.get(), -1);
    heightA = kDarkHeightA;
    heightB = kDarkHeightB;
    tileA = plat::RefPtr<MapLayerTile>(makeTile(kDarkTiles));
    if (tileA) {
        tileA->setPosition(0, 0);
        addChild(tileA.get());
    }
    tileB = plat::RefPtr<MapLayerTile>(makeTile(kDarkTiles));
    if (tileB) {
        tileB->setAction(1);
        tileB->setFrame(0);
        tileB->setPosition(0, kDarkHeightA);
        addChild(tileB.get());
    }
    updateTileDrawing();
}

void MapLayer::applyFlashAlpha() {
    flashLayer->setOpacity(uint8_t(flashAlpha));
}

void MapLayer::setState(int s) {
    // The timer is not set here: doUpdate sets it after entering kFlashHold or kDark. A caller
    // that enters one of these directly runs on whatever the timer holds, and at 0 the state ends
    // on the next frame.
    state = s;
    switch (s) {
    case kNormal:
        flashLayer->setVisible(false);
        speedBonus = 0;
        break;
    case kFlashIn:
        flashLayer->setVisible(true);
        flashAlpha = 0;
        applyFlashAlpha();
        break;
    case kFlashHold:
        // Entering this state has a lasting effect each time: the first hold brings the dark
        // pictures, the second the next map. nextMap must come before loadNormalTiles, which reads
        // the map level to choose the picture.
        if (darkFlag) {
            darkFlag = false;
            Global::instance()->nextMap();
            removeTile(darkBackdrop);
            removeTiles();
            loadNormalTiles();
        } else {
            darkFlag = true;
            loadDarkTiles();
        }
        break;
    case kDark:
        flashLayer->setVisible(false);
        break;
    default:
        break;
    }
}

// Time is counted in calls, not in dt: a hold lasts 60 frames and the dark stretch 300. The state
// is stepped before the scrolling, so tiles swapped in this frame already move in it.
void MapLayer::doUpdate(float) {
    switch (state) {
    case kFlashIn:
        if (flashAlpha > 254) {
            setState(kFlashHold);
            timer = kHoldFrames;
        } else {
            flashAlpha = std::min(255, flashAlpha + kFlashStep);
            applyFlashAlpha();
        }
        break;
    case kFlashHold:
        if (--timer <= 0) setState(kFlashOut);
        break;
    case kFlashOut:
        if (flashAlpha <= 0) {
            if (darkFlag) {
                setState(kDark);
                timer = kDarkFrames;
            } else {
                setState(kNormal);
            }
        } else {
            flashAlpha = std::max(0, flashAlpha - kFlashStep);
            applyFlashAlpha();
        }
        break;
    case kDark:
        if (--timer <= 0) setState(kFlashIn);
        break;
    default:
        break;
    }

    float step = 1;
    if (darkFlag) {
        // The bonus grows from the first hold to the second, 532 frames in a full run (1 + 60 + 86
        // + 300 + 85), so it ends near 26.6 and the step near 29.6. It is cleared only on the
        // return to kNormal, but with darkFlag off the step is 1 again.
        speedBonus += 0.05f;
        step = 3 + speedBonus;
    }
    for (VkSpriteX* tile : {tileA.get(), tileB.get()})
        if (tile) tile->setPositionY(tile->getPositionY() - step);

    // Leaping by the sum of both heights puts a tile exactly on top of the other, so no seam opens
    // at any speed. In the dark phase tileA at -1334 leaps by 2480 to 1146, while tileB at -51
    // with height 1197 ends at 1146.
    const float cycle = heightA + heightB;
    if (tileA && tileA->getPositionY() < -kLeapMargin - heightA)
        tileA->setPositionY(tileA->getPositionY() + cycle);
    if (tileB && tileB->getPositionY() < -kLeapMargin - heightB)
        tileB->setPositionY(tileB->getPositionY() + cycle);
    updateTileDrawing();
}

namespace {
// The texels a tile's current frame samples, rows from the top of its texture.
bool frameTexels(MapLayerTile& tile, plat::Rect& texels) {
    const plat::Texture2D* texture = tile.getTexture();
    const std::vector<float>& uv = tile.drawnTexCoords();
    if (!texture || uv.empty()) return false;
    // The result is one box around all the frame's vertices. Gaps between its parts count too, so
    // a transparent gap can only cost the faster opaque drawing, not spoil the picture.
    float u0 = uv[0], u1 = uv[0], v0 = uv[1], v1 = uv[1];
    for (size_t i = 2; i + 1 < uv.size(); i += 2) {
        u0 = std::min(u0, uv[i]);
        u1 = std::max(u1, uv[i]);
        v0 = std::min(v0, uv[i + 1]);
        v1 = std::max(v1, uv[i + 1]);
    }
    const float w = float(texture->getPixelsWide()), h = float(texture->getPixelsHigh());
    texels = plat::Rect(u0 * w, v0 * h, (u1 - u0) * w, (v1 - v0) * h);
    return true;
}

// True when the tile lands on the canvas unscaled, unturned and on whole units, and the canvas on the
// window pixel for pixel: then each pixel centre falls on a texel centre.
bool onWholePixels(const MapLayerTile& tile) {
    const plat::Director& director = plat::Director::getInstance();
    if (!(director.getFrameSize() == director.getWinSize())) return false;
    const plat::Affine m = tile.getNodeToWorldTransform();
    // The comparisons are exact on purpose, as any fraction needs linear sampling. Steps of 1 keep
    // a whole position whole, while the first dark step of 3.05 already fails here.
    return m.a == 1 && m.b == 0 && m.c == 0 && m.d == 1 && m.tx == std::floor(m.tx) &&
           m.ty == std::floor(m.ty);
}
} // namespace

void MapLayer::updateTileDrawing() {
    // The background covers the canvas: a tile whose picture is opaque where it samples is drawn without
    // blending, and a picture whose every tile sits on whole pixels is sampled nearest; both give the same
    // pixels for less rasterising.
    const plat::BlendFunc blended{plat::blend::ONE, plat::blend::ONE_MINUS_SRC_ALPHA};
    // The colours are taken as premultiplied; at full alpha ONE_MINUS_SRC_ALPHA is 0, which is why
    // ZERO gives the same result.
    const plat::BlendFunc opaque{plat::blend::ONE, plat::blend::ZERO};
    MapLayerTile* const tiles[] = {tileA.get(), tileB.get(), darkBackdrop.get()};
    for (MapLayerTile* tile : tiles) {
        if (!tile) continue;
        plat::Rect texels;
        // The order matters: frameTexels is false for a tile without a texture, so isOpaqueIn is
        // reached only when there is one.
        const bool solid =
            tile->getOpacity() == 255 && frameTexels(*tile, texels) && tile->getTexture()->isOpaqueIn(texels);
        tile->setBlendFunc(solid ? opaque : blended);
    }
    for (MapLayerTile* tile : tiles) {
        plat::Texture2D* texture = tile ? tile->getTexture() : nullptr;
        if (!texture) continue;
        // One tile off the pixel grid makes its texture linear for all tiles that share it, so
        // each of them has to be asked first.
        bool exact = true;
        for (MapLayerTile* other : tiles)
            if (other && other->getTexture() == texture) exact = exact && onWholePixels(*other);
        texture->setNearestFiltering(exact);
    }
}

void MapLayer::enterDarkSpace() {
    // Call this only from normal scrolling: with darkFlag already set, the next hold would bring
    // the next map instead of the dark one.
    coinRowsLeft = kCoinRows;
    // The repeat count leaves out the first run, so 9 repeats give ten rows. The counter drops
    // even when no battle is set and no coins fall.
    schedule(
        [this](float) {
            if (coinRowsLeft <= 0) return;
            --coinRowsLeft;
            dropCoinRow();
        },
        kCoinRowInterval, kCoinRows - 1, kCoinRowInterval, kCoinTimer);
    setState(kFlashIn);
}

void MapLayer::cleanup() {
    // A coin timer that still fires after this finds no battle and drops nothing.
    world = nullptr;
    // The pictures go back to linear filtering for whoever draws them after this map.
    for (MapLayerTile* tile : {tileA.get(), tileB.get(), darkBackdrop.get()})
        if (tile && tile->getTexture()) tile->getTexture()->setNearestFiltering(false);
    plat::Layer::cleanup();
}

void MapLayer::dropCoinRow() {
    const int shape = int(gameRandomInt() % 4);
    // For a non-negative draw the anchor lies from 51 to 350.
    const float x0 = float(gameRandomInt() % 300 + 51);
    dropCoinRow(shape, x0, 900);
}

int MapLayer::dropCoinRow(int shape, float x0, float y0) {
    BattleWorld* battle = world;
    if (!battle) return 0;
    int count = 0;
    // Only coins that were really created are counted, so the result can be lower than the shape's
    // full number.
    const auto coin = [&](float x, float y) {
        MoneyCoin* c = MoneyCoin::create();
        if (!c) return;
        c->setKuaiSu(true);
        c->setPosition(x, y);
        battle->addItem(c);
        ++count;
    };
    const float d = kCoinSpacing;
    switch (shape) {
    // The anchor is the top coin: row k = 1 sits at x0 - 30, x0 and x0 + 30, 50 lower. A full
    // triangle has 16 coins.
    case 0: // triangle: rows of 1, 3, 5 and 7 coins widening downward
        for (int k = 0; k < 4; ++k)
            for (int i = 0; i <= 2 * k; ++i)
                coin(x0 - d * k + d * i, y0 - 50 * k);
        break;
    // Here and in the rectangle the anchor is the top left coin, and the shape reaches 90 to its
    // right.
    case 1: // square
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                coin(x0 + d * c, y0 - d * r);
        break;
    case 2: // rectangle, six rows deep
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 4; ++c)
                coin(x0 + d * c, y0 - d * r);
        break;
    case 3: { // diamond
        // Each row is centred on x0: the middle one has 5 coins from x0 - 60 to x0 + 60, and the
        // whole diamond has 13.
        static const int rows[5] = {1, 3, 5, 3, 1};
        for (int k = 0; k < 5; ++k)
            for (int i = 0; i < rows[k]; ++i)
                coin(x0 + d * (float(i) - float(rows[k] - 1) / 2), y0 - d * k);
        break;
    }
    default:
        break;
    }
    return count;
}
