// Draws the test skeleton through the GL backend on an offscreen context and checks the picture read back.
#include "Bone2dFixture.h"
#include "OffscreenGL.h"

#include "module/bone2d/node/BonySprite.h"

#include "plat/Renderer.h"
#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <optional>

using namespace bone2dtest;

namespace {

// A 64 x 64 picture with the three images of the stick skeleton, each a filled box with a dark rim.
std::vector<uint8_t> stickPicture() {
    std::vector<uint8_t> rgba(64 * 64 * 4, 0);
    auto box = [&](int x0, int y0, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                const bool rim = x < x0 + 2 || y < y0 + 2 || x >= x0 + w - 2 || y >= y0 + h - 2;
                uint8_t* p = &rgba[size_t(y * 64 + x) * 4];
                p[0] = rim ? r / 3 : r;
                p[1] = rim ? g / 3 : g;
                p[2] = rim ? b / 3 : b;
                p[3] = 255;
            }
        }
    };
    box(0, 0, 32, 16, 150, 80, 220);   // body: violet
    box(32, 0, 16, 8, 240, 200, 40);   // arm: gold
    box(32, 32, 16, 16, 60, 220, 240); // arm2: cyan
    return rgba;
}

class BonySpriteGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        gl.emplace(480, 857, "bone2d");
        if (!gl->ready()) GTEST_SKIP() << gl->error();
        if (!gl->installBackend()) GTEST_SKIP() << "no GL backend";
    }

    void TearDown() override {
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
        plat::TextureCache::getInstance().removeAllTextures();
        gl.reset();
    }

    std::optional<OffscreenGL> gl;
};

// The stick's three images, cut from "stick-texture".
void addStickFrames() {
    auto& frames = plat::SpriteFrameCache::getInstance();
    frames.addSpriteFrame(plat::SpriteFrame::create("stick-texture", plat::Rect(0, 0, 32, 16)), "stick/body");
    frames.addSpriteFrame(plat::SpriteFrame::create("stick-texture", plat::Rect(32, 0, 16, 8)), "stick/arm");
    frames.addSpriteFrame(plat::SpriteFrame::create("stick-texture", plat::Rect(32, 32, 16, 16)),
                          "stick/arm2");
}

} // namespace

TEST_F(BonySpriteGLTest, PlayingSkeletonIsDrawn) {
    const std::vector<uint8_t> picture = stickPicture();
    plat::TextureCache::getInstance().addTexture("stick-texture",
                                                 plat::Texture2D::createWithRGBA(64, 64, picture.data()));
    addStickFrames();
    auto stick = loadSkeleton("stick");
    stick->linkTextureAuto();
    auto wave = loadAnimation(stick.get(), "stick-wave.json", "wave");

    plat::RefPtr<BonySprite> sprite(BonySprite::create(stick.get(), "default"));
    sprite->setPosition(160, 300);
    sprite->setScale(8);
    sprite->onEnter();
    sprite->setAnimation(wave.get());
    // 1.25 s in: the arm is turned up by its stepped 90° and shows its second image.
    for (int frame = 0; frame < 75; ++frame)
        sprite->updateSprite(1.0f / 60);

    plat::Renderer& renderer = plat::Renderer::getInstance();
    renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
    sprite->visit(renderer, plat::Affine::identity());
    renderer.endFrame();
    EXPECT_EQ(renderer.lastFrameStats().draws, 1);
    const std::string path = std::string(BROOM_BINARY_DIR) + "/bone2d_sprite.png";
    EXPECT_TRUE(plat::saveCanvasPng(path));

    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer.getBackend()->readPixels(width, height, pixels));
    ASSERT_EQ(width, 480);
    auto at = [&](int x, int y) { return &pixels[size_t((height - 1 - y) * width + x) * 4]; };
    // The body is centred on the root, 3 s of translate ahead: (10 + 12 × 1.25 / 2.4, 24 × 1.25 / 2.4) × 8.
    const int bodyX = 160 + int((10 + 12 * 1.25f / 2.4f) * 8);
    const int bodyY = 300 + int(24 * 1.25f / 2.4f * 8);
    const uint8_t* body = at(bodyX, bodyY);
    EXPECT_EQ(body[0], 150);
    EXPECT_EQ(body[1], 80);
    EXPECT_EQ(body[2], 220);
    const uint8_t* empty = at(20, 20);
    EXPECT_LT(int(empty[0]) + empty[1] + empty[2], 30);
    sprite->onExit();
    sprite->cleanup();
}

TEST_F(BonySpriteGLTest, PremultipliedHalfAlphaIsNotDarkenedTwice) {
    // The body image half transparent, stored premultiplied as content pictures are: (200, 100, 50) at 128.
    std::vector<uint8_t> picture(64 * 64 * 4, 0);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 32; ++x) {
            uint8_t* p = &picture[size_t(y * 64 + x) * 4];
            p[0] = 100;
            p[1] = 50;
            p[2] = 25;
            p[3] = 128;
        }
    }
    plat::TextureCache::getInstance().addTexture(
        "stick-texture", plat::Texture2D::createWithRGBA(64, 64, picture.data(), true));
    addStickFrames();
    auto stick = loadSkeleton("stick");
    stick->linkTextureAuto();

    plat::RefPtr<BonySprite> sprite(BonySprite::create(stick.get(), "default"));
    sprite->setPosition(160, 300);
    sprite->setScale(8);
    sprite->onEnter();
    plat::Renderer& renderer = plat::Renderer::getInstance();
    renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
    sprite->visit(renderer, plat::Affine::identity());
    renderer.endFrame();

    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    ASSERT_TRUE(renderer.getBackend()->readPixels(width, height, pixels));
    // The body sits at the root's (10, 0) in its setup pose, turned 90°: over the black canvas the half
    // transparent colour shows at half strength, (100, 50, 25), not a quarter.
    const uint8_t* body = &pixels[size_t((height - 1 - 300) * width + 160 + 80) * 4];
    EXPECT_NEAR(body[0], 100, 2);
    EXPECT_NEAR(body[1], 50, 2);
    EXPECT_NEAR(body[2], 25, 2);
    sprite->onExit();
    sprite->cleanup();
}
