// The scrolling map: tiles scaled to the canvas width and leap-frogging, the dark phase's states, flashes
// and tiles, the next map after each phase, the coin rows and how pausing treats them.

#include "LogCapture.h"

#include "ByteStream.h"
#include "base/Global.h"
#include "battle/BattleLayer.h"
#include "battle/MapLayer.h"
#include "enemy/MoneyCoin.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"
#include "engine/spritex/VkSpriteX.h"

#include "plat/Director.h"
#include "plat/LayerGradient.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

struct FrameSize {
    int width, height;
};

// SPX data with one frame per entry (bounds of that size, from the origin up) and one action per frame.
SPXData* tiles(const std::vector<FrameSize>& frames, const std::string& name) {
    // One opaque picture serves all the registered art and lives as long as the process. The tests
    // that look for tile draws by their texture rely on the tiles using it.
    static plat::RefPtr<plat::Texture2D> texture;
    if (!texture) {
        const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        texture = plat::RefPtr<plat::Texture2D>(plat::Texture2D::createWithRGBA(16, 16, pixels.data()));
    }
    // The order of the script matters for the indices: tile 0 is declared first, each frame draws
    // that tile, and the actions then refer to the frames by number.
    std::string script = "SpxModule:beginSpriteX()\n  SpxModule:tile(0, { x = 0, y = 0, w = 8, h = 8 })\n";
    for (size_t i = 0; i < frames.size(); ++i) {
        const std::string n = std::to_string(i);
        // In this data y grows downwards, so a frame that reaches up from the origin has a
        // negative top: a height of 1000 is written as top = -1000, bottom = 0.
        script +=
            "  SpxModule:beginFrame(" + n +
            ")\n    SpxModule:bounds({ top = " + std::to_string(-frames[i].height) +
            ", bottom = 0, left = 0, right = " + std::to_string(frames[i].width) + " })\n" +
            "    SpxModule:fxTile(0, { x = 0, y = 0, transform = 0, tile = 0 })\n  SpxModule:endFrame(" + n +
            ")\n";
    }
    // Action i shows frame i alone, so a test can read from getAction() which picture a tile
    // displays.
    for (size_t i = 0; i < frames.size(); ++i)
        script += "  SpxModule:action(" + std::to_string(i) + ", { mode = 0, value = 0, entries = { " +
                  std::to_string(i) + " } })\n";
    script += "SpxModule:endSpriteX()\n";
    SPXFile file;
    std::string error;
    // An ASSERT cannot be used here, since it returns without a value and this function returns a
    // pointer.
    EXPECT_TRUE(SPXScript::pack(script, file, error)) << error;
    // The packed file is written to bytes and read back, so the tests use data that went through
    // the ordinary loading path.
    auto stream = streamOf(file.write());
    return SPXData::data(*stream, texture.get(), name);
}

void registerMapArt() {
    ResourcesManager* resources = ResourcesManager::getInstance();
    // The resource manager is shared by all the tests in the process. The three entries are
    // registered together, so finding the first means that all are there.
    if (resources->getSpxData("900001")) return;
    // Map 2's picture is 240 wide: it is drawn at scale 2.
    resources->registerSpx("900001", tiles({{480, 1000}, {240, 500}, {480, 900}, {960, 1714}}, "900001"));
    resources->registerSpx("900007", tiles({{480, 857}}, "900007"));
    // The two heights differ so that the dark phase's tile A (1283) and tile B (1197) can be told
    // apart.
    resources->registerSpx("900008", tiles({{480, 1283}, {480, 1197}}, "900008"));
}

class MapScene {
public:
    // Sets up a running scene with a map and a battle layer. The map level is set before the layer
    // is created, so its first tiles are those of that map. One frame has already run when the
    // constructor returns, and the positions expected in the tests include it.
    explicit MapScene(int mapLevel) {
        if (!plat::Renderer::getInstance().getBackend())
            plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        registerMapArt();
        Global::instance()->setMapLevel(mapLevel);
        scene = plat::Scene::create();
        map = MapLayer::create();
        battle = BattleLayer::createEmpty();
        // The map drops its coin rows into this layer's item list.
        map->setBattle(battle.get());
        scene->addChild(map.get());
        scene->addChild(battle.get());
        plat::Director::getInstance().runWithScene(scene.get());
        frame();
    }
    // Ends the running scene first. The references below are released after this body, so the
    // layers are still held while the director shuts down.
    ~MapScene() { plat::Director::getInstance().end(); }

    void frame() { plat::Director::getInstance().mainLoop(1.0f / 60); }
    // Runs no frame if the state is already reached, and gives up silently at the limit, so a
    // caller that depends on the state has to check it. A whole dark phase takes 764 frames, well
    // within the default.
    void runUntilState(int state, int limit = 2000) {
        for (int i = 0; i < limit && map->getState() != state; ++i)
            frame();
    }

    plat::RefPtr<plat::Scene> scene;
    plat::RefPtr<MapLayer> map;
    plat::RefPtr<BattleLayer> battle;
};

TEST(WorldMap, TilesAreScaledToTheCanvasWidth) {
    // The scale is 480 divided by the picture's width, and the height follows it: map 2 gives 480
    // / 240 = 2 and 500 * 2 = 1000, map 4 gives 480 / 960 = 0.5 and 1714 * 0.5 = 857.
    const struct {
        int level;
        float scale, height;
    } cases[] = {{1, 1, 1000}, {2, 2, 1000}, {3, 1, 900}, {4, 0.5f, 857}};
    for (const auto& c : cases) {
        MapScene s(c.level);
        ASSERT_NE(s.map->getTileA(), nullptr);
        ASSERT_NE(s.map->getTileB(), nullptr);
        EXPECT_FLOAT_EQ(s.map->getTileA()->getScale(), c.scale) << "map " << c.level;
        EXPECT_FLOAT_EQ(s.map->getTileB()->getScale(), c.scale) << "map " << c.level;
        EXPECT_FLOAT_EQ(s.map->getHeightA(), c.height) << "map " << c.level;
        EXPECT_FLOAT_EQ(s.map->getHeightB(), c.height) << "map " << c.level;
        EXPECT_EQ(s.map->getTileA()->getAction(), c.level - 1);
        // One frame has passed: both tiles moved down by 1.
        EXPECT_FLOAT_EQ(s.map->getTileA()->getPositionY(), -1);
        // Tile B starts one tile height above tile A, so the two cover the canvas without a gap.
        EXPECT_FLOAT_EQ(s.map->getTileB()->getPositionY(), c.height - 1);
    }
}

TEST(WorldMap, TilesLeapFrogOnceFiftyUnitsBelowTheirHeight) {
    MapScene s(1);
    // The tile moves by whole units, so the loop ends at exactly -1050: the height of 1000 plus
    // the 50 units of margin.
    while (s.map->getTileA()->getPositionY() > -1050)
        s.frame();
    EXPECT_FLOAT_EQ(s.map->getTileA()->getPositionY(), -1050);
    s.frame();
    // Reaching the limit does not move the tile yet. The next frame lifts it by two heights and
    // then scrolls it: -1050 + 2000 - 1 = 949. That is exactly 1000 above tile B at -51, so the
    // seam stays closed.
    EXPECT_FLOAT_EQ(s.map->getTileA()->getPositionY(), 949);
    EXPECT_FLOAT_EQ(s.map->getTileB()->getPositionY(), -51);
}

TEST(WorldMap, DarkPhaseStatesFlashesAndTheNextMap) {
    MapScene s(1);
    s.map->enterDarkSpace();
    EXPECT_TRUE(s.map->isInDarkSpace());
    // The first state is taken before any frame has run, because enterDarkSpace() sets it at once.
    // The two lists run in parallel: lengths[i] counts the frames of states[i].
    std::vector<int> states{s.map->getState()};
    std::vector<int> lengths{0};
    // If the second hold is never seen this stays at -1 and the check near 26.6 (532 frames of
    // 0.05) fails.
    float bonusAtSecondHold = -1;
    bool sawDarkTiles = false;
    for (int i = 0; i < 2000 && s.map->getState() != MapLayer::kNormal; ++i) {
        s.frame();
        const int state = s.map->getState();
        // The frame that changes the state is counted for the new state. The first fade in was not
        // entered by a frame, so it counts 85 where the second counts 86, and the final 1 is the
        // frame that returned to normal.
        if (state != states.back()) {
            states.push_back(state);
            lengths.push_back(0);
            // The hold state comes twice in a phase. The dark flag is already off at the second
            // one, which tells them apart.
            if (state == MapLayer::kFlashHold && !s.map->getIsDark())
                bonusAtSecondHold = s.map->getSpeedBonus();
        }
        ++lengths.back();
        if (state == MapLayer::kDark) {
            sawDarkTiles = true;
            EXPECT_FLOAT_EQ(s.map->getHeightA(), 1283);
            EXPECT_FLOAT_EQ(s.map->getHeightB(), 1197);
            ASSERT_NE(s.map->getDarkBackdrop(), nullptr);
            // A negative order puts the backdrop behind the tiles.
            EXPECT_EQ(s.map->getDarkBackdrop()->getZOrder(), -1);
            EXPECT_EQ(s.map->getTileB()->getAction(), 1);
            EXPECT_FALSE(s.map->getFlashLayer()->isVisible());
        }
        // The range test relies on the three flash states having consecutive values, 1 to 3.
        if (state >= MapLayer::kFlashIn && state <= MapLayer::kFlashOut) {
            EXPECT_TRUE(s.map->getFlashLayer()->isVisible());
            EXPECT_EQ(s.map->getFlashLayer()->getOpacity(), s.map->getFlashAlpha());
        }
    }
    const std::vector<int> expected = {1, 2, 3, 4, 1, 2, 3, 0};
    EXPECT_EQ(states, expected);
    // Frames spent in each state: fade in, hold, fade out, the dark stretch, and again without the stretch.
    const std::vector<int> expectedLengths = {85, 60, 86, 300, 86, 60, 86, 1};
    EXPECT_EQ(lengths, expectedLengths);
    EXPECT_TRUE(sawDarkTiles);
    // The bonus grew by 0.05 a frame from the first hold to the second, and is gone back at state 0.
    EXPECT_NEAR(bonusAtSecondHold, 0.05f * (60 + 86 + 300 + 86), 0.05f);
    EXPECT_FLOAT_EQ(s.map->getSpeedBonus(), 0);
    EXPECT_EQ(Global::instance()->getMapLevel(), 2);
    EXPECT_EQ(s.map->getDarkBackdrop(), nullptr);
    // The new map is in place as soon as the state is normal again: action 1 is map 2's picture,
    // drawn at its scale of 2.
    EXPECT_EQ(s.map->getTileA()->getAction(), 1);
    EXPECT_FLOAT_EQ(s.map->getTileA()->getScale(), 2);
    EXPECT_FALSE(s.map->getFlashLayer()->isVisible());
}

TEST(WorldMap, FourDarkPhasesReturnToMapOne) {
    MapScene s(1);
    std::vector<int> levels;
    // Each phase moves on by one map, and after map 4 the count wraps round to 1.
    for (int phase = 0; phase < 4; ++phase) {
        s.map->enterDarkSpace();
        s.frame();
        s.runUntilState(MapLayer::kNormal);
        levels.push_back(Global::instance()->getMapLevel());
    }
    EXPECT_EQ(levels, (std::vector<int>{2, 3, 4, 1}));
}

TEST(WorldMap, PauseFreezesTilesAndTimerButCoinRowsKeepComing) {
    MapScene s(1);
    s.map->enterDarkSpace();
    s.runUntilState(MapLayer::kDark);
    // Goes a little way into the dark stretch, so that the pause falls while the tiles scroll and
    // some coin rows are still to come. The two assertions below make sure of both.
    for (int i = 0; i < 20; ++i)
        s.frame();
    ASSERT_EQ(s.map->getState(), MapLayer::kDark);
    const int rowsBefore = s.map->getCoinRowsLeft();
    ASSERT_GT(rowsBefore, 0);
    // The pause menu freezes both layers.
    s.map->setIsPauseUpdate(true);
    s.battle->setIsPauseUpdate(true);
    const float yA = s.map->getTileA()->getPositionY();
    const float timer = s.map->getTimer();
    const float bonus = s.map->getSpeedBonus();
    // Enough frames for all the remaining rows to be dropped, although the map's own timer stands
    // still.
    for (int i = 0; i < 600; ++i)
        s.frame();
    EXPECT_FLOAT_EQ(s.map->getTileA()->getPositionY(), yA);
    EXPECT_FLOAT_EQ(s.map->getTimer(), timer);
    EXPECT_FLOAT_EQ(s.map->getSpeedBonus(), bonus);
    EXPECT_EQ(s.map->getState(), MapLayer::kDark);
    EXPECT_EQ(s.map->getCoinRowsLeft(), 0);
    // Ten rows of 13 to 24 coins each, all fast coins on the battle layer's item list.
    const auto& items = s.battle->getItemList();
    // The total includes the rows dropped before the pause, so it holds only if no coin has left
    // the list by now.
    EXPECT_GE(items.size(), 130u);
    EXPECT_LE(items.size(), 240u);
    for (const auto& item : items) {
        const auto* coin = dynamic_cast<const MoneyCoin*>(item.get());
        ASSERT_NE(coin, nullptr);
        EXPECT_TRUE(coin->getKuaiSu());
    }
    s.map->setIsPauseUpdate(false);
    s.frame();
    // One frame after the pause the timer and the bonus have moved by a single step: they go on
    // from the frozen values and do not catch up on the 600 frames.
    EXPECT_FLOAT_EQ(s.map->getTimer(), timer - 1);
    EXPECT_FLOAT_EQ(s.map->getSpeedBonus(), bonus + 0.05f);
}

TEST(WorldMap, CoinRowShapes) {
    MapScene s(1);
    s.battle->setIsPauseUpdate(true);
    // All shapes hang from the anchor at (200, 900), which is their highest point. Shape 0 spans
    // 90 to either side and 150 down, giving x 110 to 290 and y from 750, while shapes 1 and 2
    // have no coin left of the anchor.
    const struct {
        int shape, count;
        float minX, maxX, minY;
    } cases[] = {
        {0, 16, 110, 290, 750}, {1, 16, 200, 290, 810}, {2, 24, 200, 290, 750}, {3, 13, 140, 260, 780}};
    for (const auto& c : cases) {
        auto& items = s.battle->getItemList();
        // Emptied for each shape so that the size and the extremes below describe one row only.
        items.clear();
        EXPECT_EQ(s.map->dropCoinRow(c.shape, 200, 900), c.count) << "shape " << c.shape;
        ASSERT_EQ(items.size(), size_t(c.count));
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& item : items) {
            minX = std::min(minX, item->getPositionX());
            maxX = std::max(maxX, item->getPositionX());
            minY = std::min(minY, item->getPositionY());
            maxY = std::max(maxY, item->getPositionY());
        }
        EXPECT_FLOAT_EQ(minX, c.minX) << "shape " << c.shape;
        EXPECT_FLOAT_EQ(maxX, c.maxX) << "shape " << c.shape;
        EXPECT_FLOAT_EQ(minY, c.minY) << "shape " << c.shape;
        EXPECT_FLOAT_EQ(maxY, 900) << "shape " << c.shape;
    }
    // Random rows start above the canvas, anchored from x 51 to 350.
    for (int i = 0; i < 100; ++i) {
        // The shape and the position are random, hence the repeats. Only the first coin is
        // checked, since the others may lie up to 90 beside the anchor and 150 below it.
        auto& items = s.battle->getItemList();
        items.clear();
        s.map->dropCoinRow();
        ASSERT_FALSE(items.empty());
        EXPECT_GE(items[0]->getPositionX(), 51);
        EXPECT_LE(items[0]->getPositionX(), 350);
        EXPECT_FLOAT_EQ(items[0]->getPositionY(), 900);
    }
}

TEST(WorldMap, TilesThatAreOpaqueWhereTheySampleAreDrawnWithoutBlending) {
    // With ONE and ZERO a tile simply replaces what is behind it, which looks the same as blending
    // only while each texel drawn is fully opaque.
    const plat::BlendFunc opaque{plat::blend::ONE, plat::blend::ZERO};
    const plat::BlendFunc blended{plat::blend::ONE, plat::blend::ONE_MINUS_SRC_ALPHA};
    // 16 x 16 pictures; the tiles show the 8 x 8 corner at the top left.
    auto picture = [](int clearX, int clearY) {
        // Clears the alpha of a single texel; a negative clearX leaves the picture opaque. For (7,
        // 7) the byte is (7 * 16 + 7) * 4 + 3 = 479.
        std::vector<uint8_t> pixels(16 * 16 * 4, 255);
        if (clearX >= 0) pixels[size_t(clearY * 16 + clearX) * 4 + 3] = 0;
        return plat::RefPtr<plat::Texture2D>(plat::Texture2D::createWithRGBA(16, 16, pixels.data(), true));
    };
    const struct {
        const char* what;
        int clearX, clearY;
        uint8_t opacity;
        // The tile covers texels 0 to 7 each way, so (7, 7) is its last texel and must force
        // blending, while (12, 12) is never sampled and must not.
        bool drawnOpaque;
    } cases[] = {
        {"opaque picture", -1, -1, 255, true},
        {"faded tile", -1, -1, 200, false},
        {"a clear texel inside the tile", 7, 7, 255, false},
        {"a clear texel outside it", 12, 12, 255, true},
    };
    for (const auto& c : cases) {
        MapScene s(1);
        const plat::RefPtr<plat::Texture2D> texture = picture(c.clearX, c.clearY);
        for (VkSpriteX* tile : {s.map->getTileA(), s.map->getTileB()}) {
            tile->setTexture(texture.get());
            tile->setOpacity(c.opacity);
        }
        // The blend mode is checked after a frame has been drawn with the new picture and opacity.
        s.frame();
        EXPECT_EQ(s.map->getTileA()->getBlendFunc(), c.drawnOpaque ? opaque : blended) << c.what;
        EXPECT_EQ(s.map->getTileB()->getBlendFunc(), c.drawnOpaque ? opaque : blended) << c.what;
    }
}

TEST(WorldMap, TilesSampleTheWholeTexelsOfTheirRectangles) {
    MapScene s(1);
    auto* recording = dynamic_cast<plat::RecordingBackend*>(plat::Renderer::getInstance().getBackend());
    ASSERT_NE(recording, nullptr);
    const plat::Texture2D* texture = s.map->getTileA()->getTexture();
    int tileDraws = 0;
    for (const auto& draw : recording->draws()) {
        // Other things may be drawn in the same frame; the tiles are known by their picture.
        if (draw.state.texture != texture) continue;
        ++tileDraws;
        // The 8 x 8 tile of the 16 x 16 picture, to its edges: texture coordinates 0 and 0.5 only.
        for (const plat::Vertex& v : draw.vertices) {
            // 8 / 16 is 0.5, which a float holds exactly, so plain equality works. Coordinates
            // pulled in by half a texel, such as 0.03125, would fail.
            EXPECT_TRUE(v.u == 0 || v.u == 0.5f) << v.u;
            EXPECT_TRUE(v.v == 0 || v.v == 0.5f) << v.v;
        }
    }
    // Without a matching draw the loop would check nothing and the test would pass.
    EXPECT_GT(tileDraws, 0);
}

TEST(WorldMap, PicturesAreSampledNearestOnlyWhereEveryTileSitsOnWholePixels) {
    const struct {
        const char* what;
        int level;
        plat::Vec2 layerAt;
        // The canvas is 480 by 857, so a window of that size shows one unit per pixel. At 960 by
        // 1714 each unit covers two pixels, and even an unscaled tile no longer matches the pixels
        // one to one.
        int windowWidth, windowHeight;
        bool nearest;
    } cases[] = {
        {"scale 1 on whole units", 1, {0, 0}, 480, 857, true},
        {"the layer moved by whole units", 1, {3, -7}, 480, 857, true},
        {"scale 2", 2, {0, 0}, 480, 857, false},
        {"scale 0.5", 4, {0, 0}, 480, 857, false},
        {"half a unit off", 1, {0.5f, 0}, 480, 857, false},
        {"a window twice the canvas", 1, {0, 0}, 960, 1714, false},
    };
    plat::Director& director = plat::Director::getInstance();
    for (const auto& c : cases) {
        // The director is shared by all tests, so the size is put back after each case, once the
        // inner block has ended the scene.
        director.setFrameSize(c.windowWidth, c.windowHeight);
        {
            MapScene s(c.level);
            // The layer is moved after the constructor's frame, so another frame is needed before
            // the filter reflects the new place.
            s.map->setPosition(c.layerAt);
            s.frame();
            EXPECT_EQ(s.map->getTileA()->getTexture()->isNearestFiltering(), c.nearest) << c.what;
        }
        director.setFrameSize(480, 857);
    }
}

TEST(WorldMap, DarkTilesScrollingBetweenPixelsAreSampledLinearAndTheBackdropNearest) {
    const std::vector<uint8_t> pixels(16 * 16 * 4, 255);
    // Filtering is a property of the texture, and the registered art shares one picture. Tiles and
    // backdrop therefore need a picture each, or they could not show different settings.
    const plat::RefPtr<plat::Texture2D> stars(plat::Texture2D::createWithRGBA(16, 16, pixels.data(), true));
    const plat::RefPtr<plat::Texture2D> space(plat::Texture2D::createWithRGBA(16, 16, pixels.data(), true));
    // Declared outside the block, like the other two, so that the texture can still be asked about
    // its filter after the scene is gone.
    plat::RefPtr<plat::Texture2D> normal;
    {
        MapScene s(1);
        normal = s.map->getTileA()->getTexture();
        s.map->enterDarkSpace();
        s.runUntilState(MapLayer::kDark);
        // Replaced only once the dark state is reached, because the phase brings in its own tiles
        // and there is no backdrop before it.
        s.map->getTileA()->setTexture(stars.get());
        s.map->getTileB()->setTexture(stars.get());
        s.map->getDarkBackdrop()->setTexture(space.get());
        for (int i = 0; i < 10; ++i)
            s.frame();
        // Makes sure that the growing speed bonus has left the tile between two pixels. On a whole
        // position nearest sampling would be expected and the next check would not fit.
        EXPECT_NE(s.map->getTileA()->getPositionY(), std::floor(s.map->getTileA()->getPositionY()));
        EXPECT_FALSE(stars->isNearestFiltering());
        EXPECT_TRUE(space->isNearestFiltering());
    }
    // Once the map is gone its pictures are sampled as usual again, wherever they are drawn next.
    EXPECT_FALSE(space->isNearestFiltering());
    EXPECT_FALSE(normal->isNearestFiltering());
}

} // namespace
