/*
 * Drives sprites built on the stick skeleton without a graphics context: a recording backend
 * receives what the renderer submits, so tests can count submissions and read vertices. The
 * fixture registers the texture, frames and animation lookup in shared places and takes them out
 * again after each test. A typical test creates a sprite, enters it, picks an animation by name,
 * steps it with updateSprite, and then reads bones and slots or draws one frame. Names go through
 * the fixture's lookup, so an animation has to exist before it is asked for.
 */
#include "Bone2dFixture.h"

#include "module/bone2d/node/BonySprite.h"

#include "plat/Director.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

using namespace bone2dtest;

namespace {

// The stick skeleton with its texture, sprite frames and "wave" animation registered, and a recording
// renderer to draw into.
class BonySpriteTest : public ::testing::Test {
protected:
    // The renderer takes ownership of the backend, so the plain pointer is fetched before the move
    // and is for use only while that backend is installed.
    void SetUp() override {
        auto backend = std::make_unique<plat::RecordingBackend>();
        recorder = backend.get();
        plat::Renderer::getInstance().setBackend(std::move(backend));
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        plat::TextureCache::getInstance().addTexture("stick-texture",
                                                     plat::Texture2D::createWithRGBA(64, 64, pixels.data()));
        addFrame("stick/body", plat::Rect(0, 0, 32, 16));
        addFrame("stick/arm", plat::Rect(32, 0, 16, 8));
        addFrame("stick/arm2", plat::Rect(32, 32, 16, 16));
        stick = loadSkeleton("stick");
        stick->linkTextureAuto();
        wave = loadAnimation(stick.get(), "stick-wave.json", "wave");
        // The key is the skeleton's name, a slash and the animation's name. The lambda reads wave
        // and loop at call time, so a loop made later in a test is still found; until then it
        // gives null, like an unknown key.
        Bone2dHelp::setAnimationLookup([this](const std::string& key) -> AnimationEntity* {
            if (key == "stick/wave") return wave.get();
            if (key == "stick/loop") return loop.get();
            return nullptr;
        });
    }

    // Runs even after a failed ASSERT, so sprites are undone here and not in the tests. They go
    // first, while the skeleton and animations they were given still exist as members. The lookup
    // is cleared because it captures this fixture, which is about to be destroyed.
    void TearDown() override {
        for (BonySprite* sprite : entered) {
            sprite->onExit();
            sprite->cleanup();
            sprite->release();
        }
        Bone2dHelp::setAnimationLookup(nullptr);
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
        plat::TextureCache::getInstance().removeAllTextures();
        plat::Renderer::getInstance().setBackend(nullptr);
    }

    static void addFrame(const std::string& name, const plat::Rect& rect) {
        plat::SpriteFrameCache::getInstance().addSpriteFrame(plat::SpriteFrame::create("stick-texture", rect),
                                                             name);
    }

    // A sprite that has entered the scene; the fixture releases it.
    BonySprite* enter(BonySprite* sprite) {
        sprite->retain();
        sprite->onEnter();
        entered.push_back(sprite);
        return sprite;
    }

    // Draws the sprite as one frame and returns the submissions the renderer passed on.
    const std::vector<plat::RecordingBackend::Draw>& drawFrame(BonySprite* sprite) {
        // The draws are read after endFrame, once the renderer has passed everything on. The
        // result is a reference into the recorder, and tests that draw repeatedly expect it to
        // hold the latest frame alone, so read it before drawing again.
        plat::Renderer& renderer = plat::Renderer::getInstance();
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        sprite->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
        return recorder->draws();
    }

    // An animation of 2 s whose only keyframes move the root.
    void makeLoop() {
        // Needs the skeleton from SetUp and must run before a sprite asks for "loop". The root's x
        // offset grows to 20 over 2 s, so at 0.5 s it adds 5 to the setup position.
        loop = std::make_unique<AnimationEntity>(stick.get());
        loop->setAnimationName("loop");
        AnimationData start, end;
        end.time = 2;
        end.value = 20;
        loop->addBoneAnimation(TIMELINE_TRANSLATE, "root", start);
        loop->addBoneAnimation(TIMELINE_TRANSLATE, "root", end);
    }

    plat::RecordingBackend* recorder = nullptr;
    std::unique_ptr<BoneEntity> stick;
    std::unique_ptr<AnimationEntity> wave;
    std::unique_ptr<AnimationEntity> loop;
    std::vector<BonySprite*> entered;
};

} // namespace

TEST_F(BonySpriteTest, AnimationNamedBeforeEnteringStartsOnEntering) {
    BonySprite* sprite = BonySprite::create(stick.get(), "default");
    // The request is only remembered until onEnter; up to then the name reads empty and nothing
    // plays. An unknown name, tried at the end, leaves the running animation as it was.
    sprite->setAnimation("wave");
    EXPECT_EQ(sprite->getAnimationName(), "");
    EXPECT_FALSE(sprite->getPlayAnimation());
    enter(sprite);
    EXPECT_EQ(sprite->getAnimationName(), "wave");
    EXPECT_TRUE(sprite->getPlayAnimation());
    EXPECT_EQ(sprite->getAttachmentCount(), 3);
    EXPECT_NE(sprite->getBoneNode("hand"), nullptr);
    sprite->setAnimation("missing");
    EXPECT_EQ(sprite->getAnimationName(), "wave");
}

TEST_F(BonySpriteTest, LoopingAndPlayOnceTiming) {
    makeLoop();
    struct Case {
        bool once;
        float times[3]; // play time after each of three 0.2 s frames from 1.9 s
        int counts[3];
    };
    // From 1.9 s a step of 0.2 s reaches 2.1, past the 2 s length. Looping carries the rest over
    // to 0.1 and counts one run. Playing once counts the run too, but holds the time at 1.9, where
    // it was before the step, and further frames add no runs.
    const Case cases[] = {{false, {0.1f, 0.3f, 0.5f}, {1, 1, 1}}, {true, {1.9f, 1.9f, 1.9f}, {1, 1, 1}}};
    for (const Case& c : cases) {
        BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
        sprite->setAnimation("loop");
        sprite->setPlayAnimationOnce(c.once);
        sprite->setPlayTime(1.9f);
        for (int frame = 0; frame < 3; ++frame) {
            sprite->updateSprite(0.2f);
            EXPECT_NEAR(sprite->getPlayTime(), c.times[frame], 1e-5)
                << "once " << c.once << " frame " << frame;
            EXPECT_EQ(sprite->getPlayCount(), c.counts[frame]) << "once " << c.once << " frame " << frame;
        }
    }
}

TEST_F(BonySpriteTest, PlayRateScalesTimeAndStoppingKeepsThePose) {
    makeLoop();
    BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
    sprite->setAnimation("loop");
    sprite->setPlayRate(0.5f);
    sprite->updateSprite(1.0f);
    EXPECT_FLOAT_EQ(sprite->getPlayTime(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getRootBone()->x, 15); // setup 10 + 5 at a quarter of the way
    sprite->setPlayRate(0);
    sprite->updateSprite(1.0f);
    EXPECT_FLOAT_EQ(sprite->getPlayTime(), 0.5f);

    // The rate goes back to 1 so that the halted time is due to the play flag alone. A stopped
    // sprite applies no timeline, so the y set by hand survives, but world transforms are still
    // worked out: the arm sits 5 above the root, at 7 + 5 = 12.
    sprite->setPlayRate(1);
    sprite->setPlayAnimation(false);
    sprite->getRootBone()->y = 7;
    sprite->updateSprite(1.0f);
    EXPECT_FLOAT_EQ(sprite->getPlayTime(), 0.5f);
    EXPECT_FLOAT_EQ(sprite->getRootBone()->x, 15);
    EXPECT_FLOAT_EQ(sprite->getBoneNode("arm")->worldY, 12);
    EXPECT_FLOAT_EQ(sprite->getBoneNode("arm")->worldX, 15); // the child follows its moved parent
}

TEST_F(BonySpriteTest, DrawsAllSlotsInOneSubmission) {
    BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
    sprite->setPosition(200, 300);
    const auto& draws = drawFrame(sprite);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(plat::Renderer::getInstance().lastFrameStats().draws, 1);
    const auto& draw = draws[0];
    EXPECT_EQ(draw.state.texture, plat::TextureCache::getInstance().getTextureForKey("stick-texture"));
    EXPECT_EQ(draw.state.blend.src, 0x0302u);
    EXPECT_EQ(draw.state.blend.dst, 0x0303u);
    // Three slots at six vertices each. The body's bottom-left (−10, −5) turns to (5, −10), the
    // root adds (10, 0) and the sprite (200, 300), which gives (215, 290). Its v is the frame's
    // lower edge, row 16 of 64.
    ASSERT_EQ(draw.vertices.size(), 18u);
    // The body (20 x 10 on the root at (10, 0) turned 90°) moved by the sprite's position; bottom-left first.
    EXPECT_NEAR(draw.vertices[0].x, 215, 1e-3);
    EXPECT_NEAR(draw.vertices[0].y, 290, 1e-3);
    EXPECT_FLOAT_EQ(draw.vertices[0].u, 0);
    EXPECT_FLOAT_EQ(draw.vertices[0].v, 0.25f);
    EXPECT_EQ(draw.vertices[0].color, (plat::Color4B{255, 255, 255, 255}));
}

TEST_F(BonySpriteTest, SpriteColourTintsTheVertices) {
    BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
    sprite->setColor(plat::Color3B{255, 0, 0});
    const auto& draws = drawFrame(sprite);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices[0].color, (plat::Color4B{255, 0, 0, 255}));
    // Fractions are cut, not rounded: 0.5 × 255 = 127.5 becomes 127. The fourth value sets the
    // opacity.
    sprite->setColor(1.0f, 0.5f, 0.0f, 0.5f);
    EXPECT_EQ(sprite->getColor(), (plat::Color3B{255, 127, 0}));
    EXPECT_EQ(sprite->getOpacity(), 127);
}

TEST_F(BonySpriteTest, AttachmentTimelineSwitchesImages) {
    BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
    sprite->setAnimation("wave");
    Attachment* arm = sprite->getAttachment(1);
    struct Step {
        float dt;
        const char* image;
    };
    // Past the last keyframe (whose image the skin lacks) the last image found stays; looping starts over.
    const Step steps[] = {{0.5f, "arm"}, {1.0f, "arm2"}, {0.7f, "arm2"}, {0.4f, "arm"}};
    for (const Step& s : steps) {
        // The steps add up to 0.5, 1.5, 2.2 and 2.6 s, and the last sum runs over the animation's
        // end and wraps to an early time. updateSlots comes second so that the images follow the
        // new time.
        sprite->updateSprite(s.dt);
        sprite->updateSlots();
        ASSERT_NE(arm->getSkinData(), nullptr);
        EXPECT_EQ(arm->getSkinData()->attachmentName, s.image) << "at " << sprite->getPlayTime();
    }
}

TEST_F(BonySpriteTest, EnteringAgainKeepsBonesAndAttachments) {
    BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
    Bone* hand = sprite->getBoneNode("hand");
    Attachment* first = sprite->getAttachment(0);
    // A second entry must reuse what the first one built: fresh bones would leave pointers such as
    // hand out of date, and adding to the old slots would double the count to 6.
    sprite->onExit();
    sprite->onEnter();
    EXPECT_EQ(sprite->getBoneNode("hand"), hand);
    EXPECT_EQ(sprite->getAttachment(0), first);
    EXPECT_EQ(sprite->getAttachmentCount(), 3);
}

TEST_F(BonySpriteTest, MissingTextureOrSkinBuildsNoAttachments) {
    LogCapture log;
    // The texture is removed after the skeleton was linked, so the sprite itself has to notice the
    // gap. It then builds no attachments, logs one line and does not start the requested
    // animation.
    plat::TextureCache::getInstance().removeTextureForKey("stick-texture");
    BonySprite* sprite = BonySprite::create(stick.get(), "default");
    sprite->setAnimation("wave");
    enter(sprite);
    EXPECT_EQ(sprite->getAttachmentCount(), 0);
    EXPECT_EQ(sprite->getAnimationName(), "");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "BonySprite::initWithFile texture (stick-texture) can not be found !");

    BonySprite* unknown = enter(BonySprite::create(stick.get(), "blue"));
    EXPECT_EQ(unknown->getAttachmentCount(), 0);
    const auto& draws = drawFrame(unknown);
    EXPECT_TRUE(draws.empty());
}

TEST_F(BonySpriteTest, MissingShaderProgramShowsTheAssertAndDrawsNothing) {
    BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
    sprite->setShaderProgram(nullptr);
    // Capturing starts after entering, so the single line counted comes from the draw. The
    // expected text includes a function name and a line number, so a change to either in the
    // message fails this test.
    LogCapture log;
    const auto& draws = drawFrame(sprite);
    EXPECT_TRUE(draws.empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Assert error"), std::string::npos);
    EXPECT_NE(log.lines[0].find("BonySprite function:draw line:492"), std::string::npos);
}

TEST_F(BonySpriteTest, PremultipliedPicturesBlendWithOneAndFadedSlotsAreNotSent) {
    struct Case {
        bool premultiplied;
        plat::BlendFunc blend;
        uint8_t opacity;
        uint32_t src, dst;
        plat::Color4B color; // of every vertex sent, for the tint (255, 0, 0)
        size_t vertices;
    };
    const plat::BlendFunc straight{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA};
    const plat::BlendFunc additive{plat::blend::SRC_ALPHA, plat::blend::ONE};
    // For premultiplied pictures the source factor becomes ONE and the tint is scaled by the
    // opacity, 255 × 128 / 255 = 128 for red; the destination factor stays, so additive keeps ONE.
    // At opacity 0 nothing is sent, and the loop moves on before the blend and colour columns are
    // compared.
    const Case cases[] = {
        {false, straight, 128, 0x0302u, 0x0303u, {255, 0, 0, 128}, 18u},
        {true, straight, 128, 1u, 0x0303u, {128, 0, 0, 128}, 18u},
        {true, additive, 255, 1u, 1u, {255, 0, 0, 255}, 18u},
        {true, straight, 0, 1u, 0x0303u, {}, 0u},
        {false, straight, 0, 0x0302u, 0x0303u, {}, 0u},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        plat::TextureCache::getInstance().addTexture(
            "stick-texture", plat::Texture2D::createWithRGBA(64, 64, pixels.data(), c.premultiplied));
        BonySprite* sprite = enter(BonySprite::create(stick.get(), "default"));
        sprite->setBlendFunc(c.blend);
        sprite->setColor(plat::Color3B{255, 0, 0});
        sprite->setOpacity(c.opacity);
        const auto& draws = drawFrame(sprite);
        const std::string label =
            "premultiplied " + std::to_string(c.premultiplied) + " opacity " + std::to_string(c.opacity);
        if (c.vertices == 0) {
            EXPECT_TRUE(draws.empty()) << label;
            continue;
        }
        ASSERT_EQ(draws.size(), 1u) << label;
        EXPECT_EQ(draws[0].state.blend.src, c.src) << label;
        EXPECT_EQ(draws[0].state.blend.dst, c.dst) << label;
        ASSERT_EQ(draws[0].vertices.size(), c.vertices) << label;
        for (const plat::Vertex& v : draws[0].vertices)
            EXPECT_EQ(v.color, c.color) << label;
        // The sprite's own blend function is left as it was set.
        EXPECT_EQ(sprite->getBlendFunc(), c.blend) << label;
    }
}
