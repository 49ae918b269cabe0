// The map drawn for real: at scale 1 on whole units every pixel shows exactly one texel of its picture, and
// nearest sampling gives the same canvas as linear sampling.

#include "ByteStream.h"
#include "OffscreenGL.h"

#include "base/Global.h"
#include "battle/MapLayer.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"
#include "engine/spritex/VkSpriteX.h"

#include "plat/Director.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Draws a picture of noise through the map layer into an offscreen canvas and compares the pixels
// read back with the picture's own bytes. The noise goes into a texture, a packed script turns
// that texture into the sprite that is registered for the map, and one director frame puts it on
// the canvas. The test installs the GL backend before it creates the texture, and registers the
// sprite before it creates the map layer. The same scene is then drawn again with linear filtering
// and the two canvases are compared.
constexpr int W = 480, H = 857;
// A 480 x 240 picture in a sheet with two texels of margin, as the art tools pack it.
constexpr int kSheetW = 484, kSheetH = 244, kTileH = 240, kMargin = 2;

// The fixed seed gives the same picture on each run. Noise makes neighbouring texels differ, so an
// image shifted by one texel or blended between two shows up as many wrong bytes.
std::vector<uint8_t> noise() {
    std::vector<uint8_t> rgba(size_t(kSheetW) * kSheetH * 4);
    uint32_t state = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods. Alpha stays 255, so the picture is opaque.
        rgba[i] = (i % 4 == 3) ? 255 : uint8_t(state >> 24);
    }
    return rgba;
}

SPXData* mapData(plat::Texture2D* texture) {
    const std::string script = "SpxModule:beginSpriteX()\n"
                               "  SpxModule:tile(0, { x = 2, y = 2, w = 480, h = 240 })\n"
                               "  SpxModule:beginFrame(0)\n"
                               "    SpxModule:bounds({ top = -240, bottom = 0, left = 0, right = 480 })\n"
                               "    SpxModule:fxTile(0, { x = 0, y = -240, transform = 0, tile = 0 })\n"
                               "  SpxModule:endFrame(0)\n"
                               "  SpxModule:action(0, { mode = 0, value = 0, entries = { 0 } })\n"
                               "SpxModule:endSpriteX()\n";
    SPXFile file;
    std::string error;
    EXPECT_TRUE(SPXScript::pack(script, file, error)) << error;
    auto stream = streamOf(file.write());
    return SPXData::data(*stream, texture, "900001");
}

std::vector<uint8_t> canvas() {
    int w = 0, h = 0;
    std::vector<uint8_t> pixels;
    EXPECT_TRUE(plat::Renderer::getInstance().getBackend()->readPixels(w, h, pixels));
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    return pixels;
}

TEST(MapPixels, EveryPixelShowsOneTexelAndNearestSamplingChangesNothing) {
    OffscreenGL gl(W, H, "map pixels");
    ASSERT_TRUE(gl.ready()) << gl.error();
    ASSERT_NE(gl.installBackend(), nullptr);
    const std::vector<uint8_t> texels = noise();
    const plat::RefPtr<plat::Texture2D> texture(
        plat::Texture2D::createWithRGBA(kSheetW, kSheetH, texels.data()));
    ResourcesManager::getInstance()->registerSpx("900001", mapData(texture.get()));
    Global::instance()->setMapLevel(1);

    plat::Director& director = plat::Director::getInstance();
    plat::RefPtr<plat::Scene> scene(plat::Scene::create());
    plat::RefPtr<MapLayer> map(MapLayer::create());
    scene->addChild(map.get());
    director.runWithScene(scene.get());
    director.mainLoop(1.0f / 60);
    ASSERT_TRUE(texture->isNearestFiltering());
    const std::vector<uint8_t> nearest = canvas();

    // After one frame tile A spans canvas rows -1 to 239: canvas row y shows the tile's texel row 238 - y.
    int wrong = 0;
    for (int y = 0; y < kTileH - 1; ++y)
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                // The buffer holds the top row first while y counts from the bottom: y = 0 reads
                // buffer row 856 and expects sheet row 2 + 238 = 240.
                const uint8_t drawn = nearest[(size_t(H - 1 - y) * W + size_t(x)) * 4 + size_t(c)];
                const int row = kMargin + (kTileH - 2 - y), column = kMargin + x;
                wrong += drawn != texels[(size_t(row) * kSheetW + size_t(column)) * 4 + size_t(c)];
            }
    EXPECT_EQ(wrong, 0);

    texture->setNearestFiltering(false);
    // Only the filter may differ between the two frames; a scroll step in between would shift the
    // rows and break the equality.
    director.drawScene();
    EXPECT_TRUE(canvas() == nearest);
    director.end();
}

} // namespace
