/*
 * Steps particle systems by hand with fixed time slices and checks particle counts, positions,
 * colours, blending and how a system ends. Each test gets a new counting backend, a content root
 * for the fixture files and a fixed random seed. Most tests start from one plain set of settings,
 * change a few values, step the system, and then read the live count or the quads from a drawn
 * frame. New particles are emitted first and then aged and moved within the same step, which the
 * expected numbers rely on.
 */
#include "CountingBackend.h"
#include "LogCapture.h"

#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/ParticleSystem.h"
#include "plat/PropertyList.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using plat::ParticleSettings;
using plat::ParticleSystem;
using plat::RefPtr;
using plat::Vec2;

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto owned = std::make_unique<CountingBackend>();
        // Ownership goes to the renderer in the next line, so the raw pointer has to be taken
        // first.
        backend_ = owned.get();
        plat::Renderer::getInstance().setBackend(std::move(owned));
        plat::FileUtils::getInstance().setContentRoot(BROOM_TEST_DIR);
        // The random sequence is shared by the process; seeding it here makes a test independent
        // of those that ran before it.
        srand48(1);
    }
    void TearDown() override { plat::Renderer::getInstance().setBackend(nullptr); }

    const std::vector<plat::RecordingBackend::Draw>& drawFrame(plat::Node* node) {
        plat::Renderer& renderer = plat::Renderer::getInstance();
        renderer.beginFrame(int(plat::kCanvasWidth), int(plat::kCanvasHeight));
        // The node is visited by itself with the identity transform, so vertices come out in
        // canvas coordinates.
        node->visit(renderer, plat::Affine::identity());
        renderer.endFrame();
        return backend_->draws();
    }

    // One particle a second that lives long, with nothing random about it.
    static ParticleSettings steady() {
        // At 8 a second, a step of 0.25 s emits exactly 2 particles, and a life of 100 s outlasts
        // the tests that keep it. With angle 0 and no variation set here, the results can be
        // worked out by hand.
        ParticleSettings s;
        s.maxParticles = 10;
        s.emissionRate = 8;
        s.life = 100;
        s.angle = 0;
        s.startSize = 4;
        return s;
    }

    static Vec2 centreOf(const std::vector<plat::Vertex>& vertices, size_t particle) {
        Vec2 sum;
        // Six vertices are two triangles, so two corners count twice. Those two are opposite each
        // other, so the mean is still the centre. Particle 2 starts at vertex 12.
        for (size_t i = 0; i < 6; ++i)
            sum = sum + Vec2(vertices[particle * 6 + i].x, vertices[particle * 6 + i].y);
        return sum * (1.0f / 6);
    }

    CountingBackend* backend_ = nullptr;
};

TEST_F(ParticleSystemTest, EmissionCountsOverFixedSteps) {
    struct Case {
        const char* name;
        float emissionRate, life, duration;
        int maxParticles;
        int steps;
        int expected;
        bool activeAfter;
    };
    // A step emits for its whole length if the duration had not run out when it began: with 0.6 s,
    // the steps starting at 0, 0.25 and 0.5 emit 2 each, which gives 6. With a life of 0.3 s,
    // particles have 0.05 s left after their first step and die in the second, so only the newest
    // 2 remain.
    const Case cases[] = {
        {"rate 8/s over 1 s", 8, 100, -1, 100, 4, 8, true},
        {"capped by maxParticles", 8, 100, -1, 5, 8, 5, true},
        {"derived rate max/life = 4/s", 0, 2.5f, -1, 10, 8, 8, true},
        {"duration stops emission", 8, 100, 0.5f, 100, 8, 4, false},
        {"duration ending inside a step", 8, 100, 0.6f, 100, 8, 6, false},
        {"short lives die", 8, 0.3f, -1, 100, 8, 2, true},
    };
    for (const Case& c : cases) {
        ParticleSettings s = steady();
        s.emissionRate = c.emissionRate;
        s.life = c.life;
        s.duration = c.duration;
        s.maxParticles = c.maxParticles;
        RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
        for (int i = 0; i < c.steps; ++i)
            system->step(0.25f);
        EXPECT_EQ(system->getParticleCount(), c.expected) << c.name;
        EXPECT_EQ(system->isActive(), c.activeAfter) << c.name;
    }
}

TEST_F(ParticleSystemTest, EmissionResumesWhenParticlesDieUnderTheCap) {
    ParticleSettings s = steady();
    s.maxParticles = 2;
    // Emission fills the cap of 2 in the first step. The remaining life then goes 0.35, 0.1 and
    // below zero, so the third step frees both places and the fourth fills them.
    s.life = 0.6f;
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
    int most = 0;
    // Two are born, live through two more steps and die; then two more are born.
    for (int i = 0; i < 4; ++i) {
        system->step(0.25f);
        most = std::max(most, system->getParticleCount());
    }
    // The highest count seen shows that the cap held in between, not just at the end.
    EXPECT_EQ(most, 2);
    EXPECT_EQ(system->getParticleCount(), 2);
}

TEST_F(ParticleSystemTest, ParticlesMoveByAngleSpeedAndGravity) {
    ParticleSettings s = steady();
    // The rate would emit 2 in the first step; the cap leaves a single particle to follow.
    s.maxParticles = 1;
    s.speed = 100;
    s.angle = 90; // up
    s.gravity = Vec2(0, -50);
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
    system->setPosition(200, 300);
    system->step(0.25f); // emitted, then moved: dir = (0, 100 - 12.5), pos += dir * 0.25
    system->step(0.25f);
    const auto& draws = drawFrame(system.get());
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].vertices.size(), 6u);
    const Vec2 centre = centreOf(draws[0].vertices, 0);
    EXPECT_NEAR(centre.x, 200, 1e-3);
    // Gravity changes the speed before the move, so the steps cover 87.5 * 0.25 = 21.875 and 75 *
    // 0.25 = 18.75, ending at 340.625. Moving first would give a different sum.
    EXPECT_NEAR(centre.y, 300 + 87.5f * 0.25f + 75.0f * 0.25f, 1e-3);
}

TEST_F(ParticleSystemTest, ColourSizeAndSpinRunFromStartToFinish) {
    ParticleSettings s = steady();
    s.maxParticles = 1;
    s.life = 2;
    s.emissionRate = 100;
    s.startColor = {1, 0, 0, 1};
    s.endColor = {0, 0, 1, 0};
    s.startSize = 10;
    s.endSize = 30;
    s.startSpin = 0;
    s.endSpin = 180;
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
    // With this blend the vertex colour is not multiplied by alpha, so red is half of 255 and not
    // a quarter.
    system->setBlendFunc({plat::blend::SRC_ALPHA, plat::blend::ONE});
    system->step(1.0f); // born and aged one second: half way
    const auto& draws = drawFrame(system.get());
    ASSERT_EQ(draws.size(), 1u);
    const plat::Vertex& v = draws[0].vertices[0];
    // Half of 255 is 127.5, so either way of rounding is accepted.
    EXPECT_NEAR(v.color.r, 128, 1);
    EXPECT_NEAR(v.color.b, 128, 1);
    EXPECT_NEAR(v.color.a, 128, 1);
    // Half way the quad is 20 wide and turned 90 degrees clockwise.
    const Vec2 centre = centreOf(draws[0].vertices, 0);
    float maxDistance = 0;
    for (const plat::Vertex& corner : draws[0].vertices) {
        maxDistance = std::max(maxDistance, (Vec2(corner.x, corner.y) - centre).length());
    }
    // A square 20 wide has its corners 10 * sqrt(2), about 14.14, from the centre, however it is
    // turned.
    EXPECT_NEAR(maxDistance, 10 * std::sqrt(2.0f), 1e-3);
    // The bottom-left corner has turned to the top left.
    EXPECT_NEAR(draws[0].vertices[0].x - centre.x, -10, 1e-3);
    EXPECT_NEAR(draws[0].vertices[0].y - centre.y, 10, 1e-3);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereEmittedRelativeOnesFollow) {
    for (const auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Relative}) {
        ParticleSettings s = steady();
        s.maxParticles = 1;
        RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
        system->setPositionType(type);
        system->setPosition(100, 100);
        system->step(0.25f);
        // The system moves after the particle was emitted, and no step follows. A free particle is
        // drawn where it was born, and a relative one moves along by (100, 50).
        system->setPosition(200, 150);
        const Vec2 centre = centreOf(drawFrame(system.get())[0].vertices, 0);
        const Vec2 expected = type == ParticleSystem::PositionType::Free ? Vec2(100, 100) : Vec2(200, 150);
        EXPECT_NEAR(centre.x, expected.x, 1e-3);
        EXPECT_NEAR(centre.y, expected.y, 1e-3);
    }
}

TEST_F(ParticleSystemTest, AllParticlesGoInOneSubmission) {
    ParticleSettings s = steady();
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
    for (int i = 0; i < 4; ++i)
        system->step(0.25f);
    plat::Renderer& renderer = plat::Renderer::getInstance();
    const auto& draws = drawFrame(system.get());
    ASSERT_EQ(draws.size(), 1u);
    // Four steps of 2 particles each, and six vertices for every particle: 48 in a single draw.
    EXPECT_EQ(draws[0].vertices.size(), 8u * 6u);
    EXPECT_EQ(renderer.lastFrameStats().draws, 1);
    // No texture given: the built-in soft dot, with the blend for straight alpha.
    ASSERT_NE(draws[0].state.texture, nullptr);
    EXPECT_EQ(draws[0].state.blend,
              (plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA}));
}

TEST_F(ParticleSystemTest, BlendFollowsTheTexturesAlpha) {
    using plat::BlendFunc;
    const BlendFunc normal{}, straight{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA};
    const BlendFunc additive{plat::blend::SRC_ALPHA, plat::blend::ONE};
    const uint8_t pixel[4] = {255, 255, 255, 255};
    // The two pictures have the same single white pixel and differ only in the last argument, the
    // mark for premultiplied alpha.
    RefPtr<plat::Texture2D> premultiplied(plat::Texture2D::createWithRGBA(1, 1, pixel, true));
    RefPtr<plat::Texture2D> plain(plat::Texture2D::createWithRGBA(1, 1, pixel, false));
    struct Case {
        const char* name;
        BlendFunc settings;
        plat::Texture2D* texture;
        BlendFunc expected;
        uint8_t red; // of a red particle at half alpha
    };
    // Premultiplied drawing needs the colour scaled by alpha, so full red at half alpha becomes
    // 128. The blends that take the source alpha do that scaling themselves, so red stays 255. A
    // blend given in the settings is kept whatever the texture is.
    const Case cases[] = {
        {"built-in dot", normal, nullptr, straight, 255},
        {"premultiplied picture", normal, premultiplied.get(), normal, 128},
        {"straight picture", normal, plain.get(), straight, 255},
        {"blend from the settings", additive, premultiplied.get(), additive, 255},
    };
    for (const Case& c : cases) {
        ParticleSettings s = steady();
        s.blend = c.settings;
        s.startColor = s.endColor = {1, 0, 0, 0.5f};
        // The texture arrives after creation, as the game gives it.
        RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
        system->setTexture(c.texture);
        // Checked before any step or draw: setting the texture is enough to settle the blend.
        EXPECT_EQ(system->getBlendFunc(), c.expected) << c.name;
        system->step(0.25f);
        const auto& draws = drawFrame(system.get());
        ASSERT_EQ(draws.size(), 1u) << c.name;
        EXPECT_EQ(draws[0].state.blend, c.expected) << c.name;
        EXPECT_EQ(draws[0].vertices[0].color.r, c.red) << c.name;
        backend_->clear();
    }
    RefPtr<ParticleSystem> chosen(ParticleSystem::createWithSettings(steady()));
    // The blend is chosen before the texture arrives, and the texture must not override it.
    chosen->setBlendFunc(additive);
    chosen->setTexture(premultiplied.get());
    EXPECT_EQ(chosen->getBlendFunc(), additive);
}

TEST_F(ParticleSystemTest, AbsurdParticleCountIsCapped) {
    ParticleSettings s = steady();
    s.maxParticles = 2000000000;
    // A rate of 0 is derived as the particle limit over the life. From the raw numbers that would
    // be 2000000000 / 100 = 20 million a second, or about 333333 in the single step below, well
    // over the cap.
    s.emissionRate = 0;
    LogCapture capture;
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
    EXPECT_EQ(capture.lines.size(), 1u);
    EXPECT_LE(system->getTotalParticles(), 100000);
    system->step(1.0f / 60);
    EXPECT_LE(system->getParticleCount(), 100000);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    const std::optional<plat::PlistValue> dict = plat::readPlistFile("fixtures/sparkle.plist");
    ASSERT_TRUE(dict);
    auto run = [&](long seed) {
        // Each run seeds first, before the system is created, so creation and emission both draw
        // from the same point of the sequence.
        srand48(seed);
        RefPtr<ParticleSystem> system(ParticleSystem::createWithPlist(*dict));
        for (int i = 0; i < 20; ++i)
            system->step(1.0f / 60);
        // Returned as a copy, because the next run draws into the same backend.
        return drawFrame(system.get())[0].vertices;
    };
    const auto a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].y, b[i].y);
        EXPECT_EQ(a[i].color, b[i].color);
    }
    // A different particle count already counts as a difference, and it also keeps the loop from
    // reading past the end of the shorter list.
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i)
        differs = a[i].x != c[i].x || a[i].y != c[i].y;
    EXPECT_TRUE(differs);
}

// The expected values mirror the fixture file, so the two have to change together.
TEST_F(ParticleSystemTest, PlistKeysFillTheSettings) {
    const std::optional<plat::PlistValue> dict = plat::readPlistFile("fixtures/sparkle.plist");
    ASSERT_TRUE(dict);
    const ParticleSettings s = ParticleSettings::fromPlist(*dict);
    EXPECT_EQ(s.maxParticles, 40);
    EXPECT_FLOAT_EQ(s.duration, 0.5f);
    EXPECT_FLOAT_EQ(s.life, 2);
    EXPECT_FLOAT_EQ(s.lifeVar, 0.25f);
    EXPECT_FLOAT_EQ(s.speed, 60);
    EXPECT_FLOAT_EQ(s.speedVar, 10);
    EXPECT_FLOAT_EQ(s.angle, 270);
    EXPECT_FLOAT_EQ(s.angleVar, 30);
    EXPECT_EQ(s.gravity, Vec2(5, -40));
    EXPECT_FLOAT_EQ(s.radialAccel, 1.5f);
    EXPECT_FLOAT_EQ(s.tangentialAccel, -2);
    EXPECT_FLOAT_EQ(s.startSize, 24);
    EXPECT_FLOAT_EQ(s.startSizeVar, 4);
    // This is a marker and not a real size: the particle keeps the size it started with.
    EXPECT_FLOAT_EQ(s.endSize, ParticleSettings::kSameAsStart);
    EXPECT_FLOAT_EQ(s.endSpin, 180);
    EXPECT_EQ(s.startColor, (plat::Color4F{1, 0.5f, 0.25f, 1}));
    EXPECT_FLOAT_EQ(s.startColorVar.a, 0.1f);
    EXPECT_EQ(s.endColor, (plat::Color4F{0, 0, 1, 0}));
    EXPECT_EQ(s.sourcePosition, Vec2(160, 240));
    EXPECT_EQ(s.positionVar, Vec2(8, 0));
    EXPECT_EQ(s.blend, (plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE}));
    EXPECT_EQ(s.mode, ParticleSettings::Mode::Gravity);
    EXPECT_EQ(s.textureFileName, "sparkle.png");
    // The derived emission rate: 40 particles over a 2 s life.
    RefPtr<ParticleSystem> system(ParticleSystem::createWithPlist(*dict));
    system->step(0.25f);
    // 40 / 2 = 20 a second, times 0.25 s, is 5. The life varies by only 0.25 s, so none has died
    // yet.
    EXPECT_EQ(system->getParticleCount(), 5);
    // A system made from a plist starts at the source position given there.
    EXPECT_EQ(system->getPosition(), Vec2(160, 240));
    EXPECT_EQ(system->getBlendFunc(), s.blend);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesTheOrigin) {
    ParticleSettings s = steady();
    s.mode = ParticleSettings::Mode::Radius;
    s.maxParticles = 1;
    s.angle = 0;
    s.startRadius = 50;
    // The radius stays at 50 for the whole life, so only the angle changes.
    s.endRadius = ParticleSettings::kSameAsStart;
    s.rotatePerSecond = 90;
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
    // The particle is born and turned within this one step, so it gets the full second of
    // rotation.
    system->step(1.0f); // a quarter turn from angle 0 at radius 50: (-cos 90°, -sin 90°) * 50
    const Vec2 centre = centreOf(drawFrame(system.get())[0].vertices, 0);
    EXPECT_NEAR(centre.x, 0, 1e-3);
    EXPECT_NEAR(centre.y, -50, 1e-3);
}

TEST_F(ParticleSystemTest, FinishedSystemRemovesItselfWhenAsked) {
    ParticleSettings s = steady();
    s.duration = 0.5f;
    s.life = 2;
    RefPtr<plat::Node> parent(plat::Node::create());
    // The test holds its own reference, so the system can still be asked about its parent after it
    // has removed itself.
    RefPtr<ParticleSystem> system(ParticleSystem::createWithSettings(s));
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system.get());
    for (int i = 0; i < 3; ++i)
        system->step(0.25f);
    // After 0.75 s emission is over, but particles with a life of 2 s are still there, so the
    // system must keep its parent.
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParent(), parent.get());
    for (int i = 0; i < 8; ++i)
        system->step(0.25f);
    // The last particles were born in the second step and live through 8 steps of 0.25 s, so they
    // are gone before these further steps end.
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleSystemTest, RunningSceneStepsTheSystemAndLetsItGo) {
    ParticleSettings s = steady();
    s.emissionRate = 60;
    s.duration = 0.1f;
    s.life = 0.2f;
    RefPtr<plat::Scene> scene(plat::Scene::create());
    // Only the scene holds the system, as in the game.
    ParticleSystem* system = ParticleSystem::createWithSettings(s);
    // Without this the scene would keep the finished system. The raw pointer is good only while
    // the scene holds it, so after the long run below only the scene is asked.
    system->setAutoRemoveOnFinish(true);
    scene->addChild(system);
    plat::Director& director = plat::Director::getInstance();
    director.runWithScene(scene.get());
    for (int i = 0; i < 5; ++i)
        director.mainLoop(1.0f / 60);
    // 5 ticks are about 0.083 s, inside the 0.1 s of emission, so the system must still be there
    // with live particles.
    ASSERT_EQ(scene->getChildrenCount(), 1);
    EXPECT_GT(system->getParticleCount(), 0);
    for (int i = 0; i < 60; ++i)
        director.mainLoop(1.0f / 60);
    // The 60 ticks add a full second, far beyond 0.1 s of emission plus 0.2 s of life.
    EXPECT_EQ(scene->getChildrenCount(), 0);
    director.end();
}

TEST_F(ParticleSystemTest, BrokenSettingsFilesGiveNoSystem) {
    LogCapture capture;
    EXPECT_EQ(ParticleSystem::createWithFile("fixtures/missing.plist"), nullptr);
    // The root is a list where a dictionary of settings is needed, so no system can be made from
    // it.
    EXPECT_EQ(ParticleSystem::createWithPlist(plat::PlistValue::makeArray(), "list.plist"), nullptr);
    EXPECT_GE(capture.count("missing.plist"), 1);
    EXPECT_EQ(capture.count("list.plist"), 1);
}

} // namespace
