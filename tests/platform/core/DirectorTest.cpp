/*
 * Drives the Director frame by frame and reads the order of events from a journal of strings,
 * written by probe scenes and nodes as they enter, step, draw, exit and die. A scene handed to the
 * Director waits until the next frame, which first switches scenes, then runs the scheduler and
 * the actions, then draws, and frees autoreleased objects at its end. The tests pin down that
 * order, how advance and a stopped animation differ from it, and how window pixels map to the
 * canvas. The Director is one shared object, so each test ends by shutting it down.
 */
#include "ProbeNode.h"

#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace plat;

namespace {

constexpr float DT = 1.0f / 60;

// A scene that journals its entering and leaving.
class ProbeScene : public Scene {
public:
    // The journal is kept by address and written even from the destructor, so it has to outlive
    // the scene.
    static ProbeScene* make(std::vector<std::string>& journal, const std::string& name) {
        return makeAutoreleased<ProbeScene>(journal, name);
    }
    using Scene::init;
    bool init(std::vector<std::string>& journal, const std::string& name) {
        journal_ = &journal;
        setName(name);
        return Scene::init();
    }
    void onEnter() override {
        // The base class goes first here and last in onExit and cleanup, so a scene's exit line
        // stands ahead of anything its children write while leaving.
        Scene::onEnter();
        journal_->push_back("enter " + getName());
    }
    void onExit() override {
        journal_->push_back("exit " + getName());
        Scene::onExit();
    }
    void cleanup() override {
        journal_->push_back("cleanup " + getName());
        Scene::cleanup();
    }
    ~ProbeScene() override { journal_->push_back("gone " + getName()); }

private:
    std::vector<std::string>* journal_ = nullptr;
};

class DirectorTest : public ::testing::Test {
protected:
    // Undoes a stopAnimation a test may have left, then releases the scenes while the journal they
    // write to still exists.
    void TearDown() override {
        director.startAnimation();
        director.end();
    }
    // A running scene with one node whose update journals "n", whose action journals "action" and whose
    // drawing journals "draw n"; the journal starts empty.
    void startProbeScene() {
        director.runWithScene(Scene::create());
        // A frame has to pass first, as the running scene is null until then and there would be
        // nothing to add the node to.
        director.mainLoop(DT);
        auto* node = ProbeNode::make(journal, "n");
        director.getRunningScene()->addChild(node);
        node->scheduleUpdate();
        node->runAction(RepeatForever::create(CallFunc::create([this] { journal.push_back("action"); })));
        journal.clear();
    }
    Director& director = Director::getInstance();
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(DirectorTest, SceneCanvasAndAnchor) {
    Scene* scene = Scene::create();
    EXPECT_EQ(scene->getContentSize(), Size(kCanvasWidth, kCanvasHeight));
    EXPECT_EQ(scene->getAnchorPoint(), Vec2(0, 0));
}

TEST_F(DirectorTest, ReplacementTakesEffectAtTheStartOfTheNextFrame) {
    director.runWithScene(ProbeScene::make(journal, "first"));
    // Even the first scene has to wait for a frame to begin.
    EXPECT_EQ(director.getRunningScene(), nullptr);
    director.mainLoop(DT);
    EXPECT_EQ(journal, (Lines{"enter first"}));
    journal.clear();

    director.replaceScene(ProbeScene::make(journal, "second"));
    EXPECT_EQ(director.getRunningScene()->getName(), "first");
    EXPECT_TRUE(journal.empty());
    director.mainLoop(DT);
    // The old scene is released before the new one enters, so the two are never both alive and built.
    EXPECT_EQ(journal, (Lines{"exit first", "cleanup first", "gone first", "enter second"}));
    EXPECT_EQ(director.getRunningScene()->getName(), "second");
}

TEST_F(DirectorTest, OnlyTheLastReplacementOfAFrameEnters) {
    director.replaceScene(ProbeScene::make(journal, "a"));
    director.replaceScene(ProbeScene::make(journal, "b"));
    // A null scene is ignored and leaves b waiting.
    director.replaceScene(nullptr);
    director.mainLoop(DT);
    // Scene a never entered, so it writes no exit or cleanup. It goes after b enters because the
    // pool holds it until the end of the frame.
    EXPECT_EQ(journal, (Lines{"enter b", "gone a"}));
}

TEST_F(DirectorTest, OldSceneTimersAndActionsStopWhenReplaced) {
    director.runWithScene(ProbeScene::make(journal, "old"));
    director.mainLoop(DT);
    Scene* old = director.getRunningScene();
    int ticks = 0, steps = 0;
    old->schedule([&](float) { ++ticks; }, 0, "tick");
    old->runAction(RepeatForever::create(CallFunc::create([&] { ++steps; })));
    // The one frame in which the old scene's timer and action run. The next frame switches scenes
    // before the scheduler has its turn, so both counts stay at 1.
    director.mainLoop(DT);
    director.replaceScene(ProbeScene::make(journal, "new"));
    director.mainLoop(DT);
    director.mainLoop(DT);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(steps, 1);
}

TEST_F(DirectorTest, FrameRunsSchedulerThenActionsThenDrawing) {
    startProbeScene();
    const unsigned frames = director.getTotalFrames();
    director.mainLoop(DT);
    EXPECT_EQ(journal, (Lines{"n", "action", "draw n"}));
    EXPECT_EQ(director.getTotalFrames(), frames + 1);
}

TEST_F(DirectorTest, AdvanceRunsAFrameWithoutDrawingIt) {
    startProbeScene();
    const unsigned frames = director.getTotalFrames();
    director.advance(DT);
    EXPECT_EQ(journal, (Lines{"n", "action"}));
    // Only drawn frames are counted.
    EXPECT_EQ(director.getTotalFrames(), frames);
    EXPECT_EQ(AutoreleasePool::getInstance().size(), 0u);
    director.replaceScene(ProbeScene::make(journal, "next"));
    journal.clear();
    director.advance(DT);
    // The switch of scenes belongs to advance too, and still comes before the old node could take
    // another step.
    EXPECT_EQ(journal.front(), "exit n");
    EXPECT_NE(std::find(journal.begin(), journal.end(), "enter next"), journal.end());
}

TEST_F(DirectorTest, StoppedAnimationOnlyDrains) {
    director.runWithScene(Scene::create());
    director.mainLoop(DT);
    auto* node = ProbeNode::make(journal, "n");
    director.getRunningScene()->addChild(node);
    node->scheduleUpdate();
    // This scene is left waiting through the stopped frame, which drains the pool; it can enter
    // later only because the Director holds a reference of its own.
    director.replaceScene(ProbeScene::make(journal, "waiting"));
    journal.clear();
    director.stopAnimation();
    const unsigned frames = director.getTotalFrames();
    director.mainLoop(DT);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(director.getTotalFrames(), frames);
    director.startAnimation();
    director.mainLoop(DT);
    // There is no step line from n, as the waiting scene replaces the old one before the scheduler
    // runs.
    EXPECT_EQ(journal, (Lines{"exit n", "gone n", "enter waiting"}));
}

TEST_F(DirectorTest, AutoreleasedObjectsLiveUntilTheEndOfTheFrame) {
    std::vector<std::string> local;
    ProbeNode::make(local, "loose");
    director.runWithScene(Scene::create());
    director.mainLoop(DT);
    EXPECT_EQ(local, (Lines{"gone loose"}));
    // Made during a frame (by a timer) and not kept: freed when that frame ends, not before.
    local.clear();
    Scene* scene = director.getRunningScene();
    scene->scheduleOnce(
        [&](float) {
            ProbeNode::make(local, "temp");
            local.push_back("made");
        },
        0, "make");
    director.mainLoop(DT);
    // The temporary node outlives the call-back that made it, so code may use a fresh object for
    // the rest of the frame without holding it.
    EXPECT_EQ(local, (Lines{"made", "gone temp"}));
}

struct CanvasCase {
    int frameW, frameH;
    float windowX, windowY;
    Vec2 expected;
};

class CanvasConversion : public DirectorTest, public ::testing::WithParamInterface<CanvasCase> {};

// Each axis is scaled by canvas over window and y is then turned over. For a 1080 x 1920 window
// and the point (270, 1440), x is 270 x 480 / 1080 = 120 and y is 857 - 1440 x 857 / 1920 =
// 214.25.
TEST_P(CanvasConversion, WindowPixelsMapToCanvasUnitsWithYUp) {
    const CanvasCase& c = GetParam();
    director.setFrameSize(c.frameW, c.frameH);
    const Vec2 p = director.convertToCanvas(c.windowX, c.windowY);
    EXPECT_NEAR(p.x, c.expected.x, 1e-3);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    // The size stays in the shared Director, and the test below expects 480 x 857.
    director.setFrameSize(480, 857);
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasConversion,
                         ::testing::Values(CanvasCase{480, 857, 0, 0, {0, 857}},
                                           CanvasCase{480, 857, 480, 857, {480, 0}},
                                           CanvasCase{960, 1714, 480, 857, {240, 428.5f}},
                                           // Exact fit: a wider window stretches x only.
                                           CanvasCase{960, 857, 960, 0, {480, 857}},
                                           CanvasCase{1080, 1920, 270, 1440, {120, 214.25f}}));

TEST_F(DirectorTest, ImpossibleFrameSizeIsSkipped) {
    // Conversion divides by the frame size, so a zero width must leave the former size in place.
    director.setFrameSize(0, 100);
    EXPECT_EQ(director.getFrameSize(), Size(480, 857));
}

TEST_F(DirectorTest, EndExitsAndCleansUpTheRunningScene) {
    director.runWithScene(ProbeScene::make(journal, "s"));
    director.mainLoop(DT);
    journal.clear();
    // TearDown calls end once more, so it also has to work with no scene running.
    director.end();
    EXPECT_EQ(journal, (Lines{"exit s", "cleanup s", "gone s"}));
    EXPECT_EQ(director.getRunningScene(), nullptr);
}

} // namespace
