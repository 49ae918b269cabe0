/*
 * Tests a sprite node built over the packed geometry fixture: its defaults, reference counts,
 * colours, timing, parent-space queries and listeners. Each test makes its own node, while the
 * sprite data behind most of them is loaded once and shared. The drawing tests put a recording
 * backend into the global renderer, draw one frame and look at what reached the backend and what
 * the statistics say.
 */
#include "SpxTestSupport.h"

#include "engine/spritex/VkSpriteX.h"

#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/ShaderCache.h"

#include <gtest/gtest.h>

namespace {

SPXData* geometry() {
    // Loaded on the first call and held for the rest of the run, so nodes of different tests share
    // one SPXData and tests must not alter it.
    static plat::RefPtr<SPXData> data(spxtest::load(spxtest::packFixture("geometry.txt").write()));
    return data.get();
}

plat::RefPtr<VkSpriteX> sprite() {
    return plat::RefPtr<VkSpriteX>(VkSpriteX::createSpriteX(geometry()));
}

TEST(VkSpriteX, StartsOnActionZeroAtTwentyFourFramesASecond) {
    auto node = sprite();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->getAction(), 0);
    EXPECT_EQ(node->getFrame(), 0);
    EXPECT_FLOAT_EQ(node->getFrameInterval(), 1.0f / 24);
    EXPECT_EQ(node->getBlendFunc(), (plat::BlendFunc{1, 771}));
    EXPECT_EQ(node->getAnchorPoint(), plat::Vec2(0, 0));
    EXPECT_EQ(node->getTexture(), spxtest::sheet());
    EXPECT_TRUE(node->isOpacityModifyRGB());
}

TEST(VkSpriteX, HoldsItsDataAndTexture) {
    plat::RefPtr<SPXData> data(spxtest::load(spxtest::packFixture("geometry.txt").write()));
    ASSERT_TRUE(data);
    // Autoreleased references still waiting in the pool would drop later and disturb the counts,
    // so they are let go before the counts are taken.
    plat::AutoreleasePool::getInstance().drain();
    const int dataCount = data->getReferenceCount();
    const int textureCount = data->getTexture2D()->getReferenceCount();
    auto node = plat::RefPtr<VkSpriteX>(VkSpriteX::createSpriteX(data.get()));
    EXPECT_EQ(data->getReferenceCount(), dataCount + 1);
    EXPECT_EQ(data->getTexture2D()->getReferenceCount(), textureCount + 1);
    // The registry letting go of the data leaves the node drawing with it.
    SPXData* raw = data.get();
    // The count was dataCount + 1 with the node; giving up this reference brings it back to
    // dataCount, and the node's own reference keeps raw valid.
    data.reset();
    EXPECT_EQ(node->getData(), raw);
    EXPECT_EQ(raw->getReferenceCount(), dataCount);
    // Dropping the data drops the texture with it. The node may have held the last reference, so
    // raw is not used after this.
    node->setData(nullptr);
    EXPECT_EQ(node->getTexture(), nullptr);
}

TEST(VkSpriteX, FractionColoursAreClampedToBytes) {
    struct Case {
        float r, g, b, a;
        plat::Color3B color;
        uint8_t opacity;
    };
    // Fractions are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 127, 0.2 gives 51.
    // Values above 1 end at 255 and negative ones at 0, for the opacity too.
    const Case cases[] = {
        {1, 0, 0.5f, 1, {255, 0, 127}, 255},
        {1.5f, -0.2f, 2, 7, {255, 0, 255}, 255},
        {-3, 0.2f, 1, -1, {0, 51, 255}, 0},
    };
    auto node = sprite();
    for (const Case& c : cases) {
        node->setColor(c.r, c.g, c.b, c.a);
        EXPECT_EQ(node->getColor(), c.color) << c.r << " " << c.g << " " << c.b;
        EXPECT_EQ(node->getOpacity(), c.opacity) << c.a;
    }
}

TEST(VkSpriteX, ALongStepAdvancesSeveralFrames) {
    auto node = sprite();
    // One frame lasts 1/24 s, about 0.0417. A step of 0.1 s covers two of them, 0.0833, and the
    // remaining 0.0167 stays in the elapsed time for the next step.
    node->doUpdate(0.1f);
    EXPECT_EQ(node->getFrame(), 2);
    EXPECT_NEAR(node->getElapsed(), 0.1f - 2.0f / 24, 1e-5);

    // The scale multiplies the frequency: 24 x 2 gives 1/48 s. It stays in force when the
    // frequency changes, so 12 x 2 gives 1/24 s.
    node->setFrameFrequencyScale(2);
    EXPECT_FLOAT_EQ(node->getFrameInterval(), 1.0f / 48);
    node->setFrameFrequency(12);
    EXPECT_FLOAT_EQ(node->getFrameInterval(), 1.0f / 24);
}

TEST(VkSpriteX, LoopsOrHoldsAtTheEnd) {
    auto node = sprite();
    // Action 0 has frames 0 to 4, so stepping from 3 reaches the last frame and then wraps to 0.
    node->setFrame(3);
    std::vector<int> frames;
    for (int i = 0; i < 3; ++i) {
        node->nextFrame();
        frames.push_back(node->getFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{4, 0, 1}));

    node->setIsFinalHold(true);
    node->setFrame(3);
    node->nextFrame();
    EXPECT_TRUE(node->isFinalFrame());
    // A full second is worth 24 frames, yet with the final hold on the node stays on frame 4.
    node->doUpdate(1.0f);
    EXPECT_EQ(node->getFrame(), 4);
    EXPECT_TRUE(node->isFinalFrame());

    // Setting the action restarts it at frame 0, even when it is the action already playing.
    node->setAction(0);
    EXPECT_EQ(node->getFrame(), 0);
}

TEST(VkSpriteX, QueriesAnswerInParentCoordinates) {
    auto node = sprite();
    node->setPosition(10.7f, -3.2f);
    plat::Rect rect;
    // Rectangles use the whole part of the position: a left edge of 4 in the sprite lands at 10 +
    // 4 = 14, not 14.7. The reference point keeps the fraction, 10.7 + 5 = 15.7.
    ASSERT_TRUE(node->getCollision(0, rect));
    EXPECT_EQ(rect, plat::Rect(14, -21, 10, 12));
    plat::Vec2 point;
    ASSERT_TRUE(node->getReferencePoint(0, point));
    EXPECT_FLOAT_EQ(point.x, 15.7f);
    EXPECT_FLOAT_EQ(point.y, -9.2f);
    ASSERT_TRUE(node->getFrameBounds(rect));
    EXPECT_EQ(rect, plat::Rect(6, -15, 30, 42));
    // This overload asks about frame 2 while the node itself stays on frame 0.
    ASSERT_TRUE(node->getFrameBounds(2, rect));
    EXPECT_EQ(rect, plat::Rect(13, -5, 1, 1));

    // Mirroring, scale and rotation leave the queries alone.
    node->setIsMirror(true);
    node->setScale(3);
    ASSERT_TRUE(node->getCollision(0, rect));
    EXPECT_EQ(rect, plat::Rect(14, -21, 10, 12));
    const plat::Rect untouched(1, 1, 1, 1);
    rect = untouched;
    // A query for a collision the frame does not have returns false and leaves the caller's
    // rectangle as it was.
    EXPECT_FALSE(node->getCollision(5, rect));
    EXPECT_EQ(rect, untouched);
}

TEST(VkSpriteX, ListenersHearEachFrameStep) {
    auto node = sprite();
    node->setPosition(100, 200);
    std::vector<plat::Vec2> points;
    std::vector<plat::Rect> rects;
    // The callbacks run inside nextFrame and get pointers, so the values are copied out at once.
    // They arrive in parent coordinates: the point 7, 8 of the sprite becomes 107, 208.
    node->registerPointListener(
        nullptr, [&](plat::Ref*, VkSpriteX*, const plat::Vec2* p) { points.push_back(*p); }, 0);
    node->registerRectListener(
        nullptr, [&](plat::Ref*, VkSpriteX*, const plat::Rect* r) { rects.push_back(*r); }, 0);
    node->nextFrame(); // frame 1 of the sprite: a reference point, no collision
    node->nextFrame(); // frame 2: a collision, no reference point
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], plat::Vec2(107, 208));
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0], plat::Rect(101, 197, 2, 2));
}

class VkSpriteXDraw : public ::testing::Test {
protected:
    void SetUp() override {
        auto backend = std::make_unique<plat::RecordingBackend>();
        // The renderer takes ownership of the backend in the next line, so the plain pointer for
        // the checks has to be fetched before the move. A new backend for each test also starts
        // with no recorded draws.
        recorder = backend.get();
        plat::Renderer::getInstance().setBackend(std::move(backend));
    }
    // Draws the node alone in a frame of its own at the identity transform. The statistics are
    // read after endFrame and returned by reference, not as a copy.
    const plat::RenderStats& drawOnce(VkSpriteX* node) {
        plat::Renderer& renderer = plat::Renderer::getInstance();
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        node->draw(renderer, plat::Affine::identity());
        renderer.endFrame();
        return renderer.lastFrameStats();
    }
    plat::RecordingBackend* recorder = nullptr;
};

TEST_F(VkSpriteXDraw, SubmitsTheFrameOnceWithItsColour) {
    auto node = sprite();
    node->setAction(0);
    node->setFrame(1);
    node->setColor(plat::Color3B{255, 0, 51});
    node->setOpacity(128);
    node->setBlendFunc(plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE});
    const plat::RenderStats& stats = drawOnce(node.get());
    EXPECT_EQ(stats.draws, 1);
    ASSERT_EQ(recorder->draws().size(), 1u);
    const auto& draw = recorder->draws()[0];
    ASSERT_EQ(draw.vertices.size(), 12u);
    EXPECT_EQ(draw.state.texture, spxtest::sheet());
    EXPECT_EQ(draw.state.blend, (plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE}));
    // The colour is sent as it is, not darkened by the opacity.
    EXPECT_EQ(draw.vertices[0].color, (plat::Color4B{255, 0, 51, 128}));
    EXPECT_FLOAT_EQ(draw.vertices[0].x, 10);
    EXPECT_FLOAT_EQ(draw.vertices[0].y, -36);
}

TEST_F(VkSpriteXDraw, MirroringChangesOnlyTheDrawing) {
    auto node = sprite();
    node->setIsMirror(true);
    drawOnce(node.get());
    ASSERT_EQ(recorder->draws().size(), 1u);
    EXPECT_FLOAT_EQ(recorder->draws()[0].vertices[0].x, -10);
    plat::Rect rect;
    ASSERT_TRUE(node->getCollision(0, rect));
    EXPECT_EQ(rect.origin.x, 4);
}

TEST_F(VkSpriteXDraw, AnEmptyFrameCountsADrawAndSubmitsNothing) {
    auto node = sprite();
    node->setAction(1);
    const plat::RenderStats& stats = drawOnce(node.get());
    // The node's draw is counted although the frame has no vertices; the backend is not given an
    // empty batch.
    EXPECT_EQ(stats.draws, 1);
    EXPECT_EQ(stats.vertices, 0);
    EXPECT_TRUE(recorder->draws().empty());
}

TEST_F(VkSpriteXDraw, WithoutAShaderItAssertsAndDrawsNothing) {
    auto node = sprite();
    // The missing program is noticed before the draw is counted: the statistics stay at 0 and one
    // assert line is logged, compared here in full.
    node->setShaderProgram(nullptr);
    LogCapture log{LogCapture::Stderr::Silence};
    const plat::RenderStats& stats = drawOnce(node.get());
    EXPECT_EQ(stats.draws, 0);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "Assert error: jni/../../Classes/engine/spritex/VkSpriteX function:draw line:90");
}

TEST_F(VkSpriteXDraw, OutOfRangeActionsDrawNothing) {
    auto node = sprite();
    // The node accepts an action the fixture lacks. Updating, drawing and asking for bounds must
    // then each cope with having no frame.
    node->setAction(9);
    node->doUpdate(1.0f);
    EXPECT_EQ(drawOnce(node.get()).vertices, 0);
    plat::Rect rect;
    EXPECT_FALSE(node->getFrameBounds(rect));
}

} // namespace
