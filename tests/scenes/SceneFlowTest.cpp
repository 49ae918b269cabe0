// The scenes over the event keys, the battle scene's pause and the foreground pause, and the scene
// bindings of the content scripts.

#include "SceneTestSupport.h"

#include "app/BalanceScene.h"
#include "app/GameApp.h"
#include "app/GameScene.h"
#include "app/LevelSelectScene.h"
#include "app/StartScene.h"
#include "battle/BattleLayer.h"
#include "battle/MapLayer.h"
#include "menu/GameMenuLayer.h"
#include "menu/MainMenuLayer.h"
#include "menu/PrepareLayer.h"
#include "menu/TeacherBattle.h"
#include "menu/TeacherDengLu.h"
#include "menu/TeacherZhuangBei.h"
#include "menu/TeacherZhuangBeiJieShao.h"
#include "menu/UILayer.h"
#include "module/shader/GrayscaleBg.h"

#include "plat/LuaEngine.h"

#include <lua.hpp>

#include <functional>

namespace {

// These tests store event keys, run a scene, and check what it shows and what it saves back, then
// drive a running battle through its pause states. Each test starts from the fixture's fresh save
// folder and reset global data, so the stored keys alone choose between a tutorial and the normal
// screen. A scene handed to replaceScene takes over only when a later frame runs, so checks on the
// new scene follow a call to frames(). Frame counts are exact, as run() already spends one frame
// on entering.
constexpr int kKeyProtection = 119;
constexpr int kKeyTutorialBattle = 9999;
// The first battle leaves 7102 under this key, and a later battle resets it to 0.
constexpr int kKeyTutorialDrops = 9977;

// Counts its own frame steps, to show which subtrees the traversal still reaches.
class Probe : public plat::Node {
public:
    static Probe* create() { return plat::makeAutoreleased<Probe>(); }
    void doUpdate(float) override { ++steps; }
    int steps = 0;

protected:
    Probe() = default;
    friend struct plat::Creation;
};

// Helpers for the tests that need a battle without its tutorial, or the depth of a layer stack.
class SceneFlowTest : public SceneTest {
protected:
    // A battle after the battle tutorial, entered and run for a frame.
    GameScene* openBattle() {
        // With 40002 left unset the scene would open its battle tutorial instead. The key must be
        // stored before create().
        storeKeys({{40002, 1}});
        run(GameScene::create());
        // Null when another kind of scene runs, so callers assert on the result before using it.
        return runningAs<GameScene>();
    }
    // A missing stack gives -1, which keeps it apart from an empty one, which gives 0.
    static int layersOf(plat::Node* stack) { return stack ? stack->getChildrenCount() : -1; }
};

struct FlowCase {
    const char* name;
    // A factory rather than a ready scene, because the scene may be built only after the case's
    // keys are in the store.
    std::function<plat::Scene*()> make;
    std::vector<std::pair<int, int>> keysBefore;
    // Only the keys listed here are compared; a change to another key goes unnoticed.
    std::vector<std::pair<int, int>> savedAfter;
    // What the scene shows once entered: a tutorial (or none), and whether a layer stack of the scene itself
    // holds the main menu or the preparation screen.
    const char* tutorial;
    bool menuOnStack, prepareOnStack;
};

// The kind of tutorial among the scene's children, or "none".
const char* tutorialOf(plat::Scene* scene) {
    // Looks at direct children only, so a tutorial nested deeper would count as "none".
    for (plat::Node* child : scene->getChildren()) {
        if (dynamic_cast<TeacherDengLu*>(child)) return "TeacherDengLu";
        if (dynamic_cast<TeacherZhuangBei*>(child)) return "TeacherZhuangBei";
        if (dynamic_cast<TeacherZhuangBeiJieShao*>(child)) return "TeacherZhuangBeiJieShao";
        if (dynamic_cast<TeacherBattle*>(child)) return "TeacherBattle";
    }
    return "none";
}

// One row per scene and key state. For example, a stage select with 40003 unset shows
// TeacherZhuangBei and saves 1, the next shows TeacherZhuangBeiJieShao and saves 2, and from 2 on
// the preparation screen comes up and the key stays.
TEST_F(SceneFlowTest, EachSceneShowsWhatItsKeysSayAndMovesThemOn) {
    const auto start = [] { return StartScene::create(); };
    const auto select = [] { return LevelSelectScene::create(); };
    const auto battle = [] { return GameScene::create(); };
    const std::vector<FlowCase> cases = {
        {"first start", start, {}, {{40001, 1}}, "TeacherDengLu", false, false},
        {"later start", start, {{40001, 1}}, {{40001, 1}}, "none", true, false},
        {"first stage select", select, {}, {{40003, 1}}, "TeacherZhuangBei", false, false},
        {"second stage select", select, {{40003, 1}}, {{40003, 2}}, "TeacherZhuangBeiJieShao", false, false},
        {"later stage select (back from the results)",
         select,
         {{40003, 2}},
         {{40003, 2}},
         "none",
         false,
         true},
        {"first battle", battle, {}, {{40002, 1}, {9999, 1}}, "TeacherBattle", false, false},
        {"later battle", battle, {{40002, 1}}, {{40002, 1}}, "none", false, false},
    };
    for (const FlowCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one test body, so the fixture is cycled by hand; otherwise keys saved by
        // one case would decide what the next one shows. The calls still pair up with the
        // framework's own SetUp before the loop and TearDown after it.
        TearDown();
        SetUp();
        for (const auto& [k, v] : c.keysBefore)
            storeKeys({{k, v}});
        // Opened before the scene is made, so lines logged during creation count too, and closed
        // at the end of each pass because two captures may not overlap.
        LogCapture log;
        run(c.make());
        EXPECT_STREQ(tutorialOf(running()), c.tutorial);
        // Null when the scene has no stack among its direct children; the checks below then read
        // as false instead of searching the whole scene.
        VkUILayerManager* stack = stackOf(running());
        EXPECT_EQ(stack && findLayer<MainMenuLayer>(stack), c.menuOnStack);
        EXPECT_EQ(stack && findLayer<PrepareLayer>(stack), c.prepareOnStack);
        // savedKey() reloads the store first, so this proves the value was written out and not
        // just set in memory.
        for (const auto& [k, v] : c.savedAfter)
            EXPECT_EQ(savedKey(k), v) << "key " << k;
        EXPECT_EQ(log.linesStartingWith("scene: ").size(), 1u);
        plat::Director::getInstance().end();
    }
}

TEST_F(SceneFlowTest, TheFirstBattleMarksTheTutorialAndLaterOnesClearItsKeys) {
    // 40002 stays unset here, which is why openBattle() is not used: this battle has to be the
    // first one.
    storeKeys({{kKeyProtection, 119}, {kKeyTutorialBattle, 1}});
    run(GameScene::create());
    // Read before any savedKey() call, since that reloads the store and this check is about the
    // value in memory.
    EXPECT_EQ(key(kKeyTutorialDrops), 7102);
    EXPECT_EQ(savedKey(40002), 1);
    EXPECT_EQ(savedKey(kKeyTutorialBattle), 1);

    // A later battle after the first one was quit half-way: its free shield and bomb drops do not carry over.
    plat::Director::getInstance().end();
    // All three keys start non-zero, so the zeros below can only come from the scene clearing
    // them. 40002 is still 1 from the first battle, which makes this a later one.
    storeKeys({{kKeyProtection, 119}, {kKeyTutorialBattle, 1}, {kKeyTutorialDrops, 7102}});
    // Starts after the first battle has ended, so the counts of 1 below belong to the second
    // battle alone.
    LogCapture log;
    run(GameScene::create());
    EXPECT_EQ(key(kKeyTutorialBattle), 0);
    EXPECT_EQ(key(kKeyProtection), 0);
    EXPECT_EQ(key(kKeyTutorialDrops), 0);
    EXPECT_EQ(log.countEqual("scene: GameScene"), 1);
    EXPECT_EQ(log.countEqual("create-------------"), 1);
}

TEST_F(SceneFlowTest, TheBattleSceneStacksItsLayersAndFollowsTheInGameFlag) {
    EXPECT_FALSE(Global::instance()->getisInGame());
    GameScene* scene = openBattle();
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(Global::instance()->getisInGame());
    const auto& children = scene->getChildren();
    std::vector<plat::Node*> layers;
    // Keeps only the four known layers, so their relative order is tested and other children may
    // sit between them.
    for (plat::Node* child : children)
        if (child == scene->getMapLayer() || child == scene->getBattleLayer() ||
            child == scene->getUILayer() || child == scene->getLayerManager())
            layers.push_back(child);
    // Fatal on a mismatch, because the lines below index up to 3.
    ASSERT_EQ(layers.size(), 4u);
    EXPECT_EQ(layers[0], scene->getMapLayer());
    EXPECT_EQ(layers[1], scene->getBattleLayer());
    EXPECT_EQ(layers[2], scene->getUILayer());
    EXPECT_EQ(layers[3], scene->getLayerManager());
    EXPECT_EQ(scene->getLayerManager()->getZOrder(), 9999);
    GrayscaleBg* gray = scene->getGrayscaleBg();
    ASSERT_NE(gray, nullptr);
    EXPECT_EQ(gray->getZOrder(), 500);
    EXPECT_EQ(gray->getOpacity(), 180);
    EXPECT_FALSE(gray->isVisible());
    EXPECT_FALSE(scene->getIsPaused());

    plat::Director::getInstance().replaceScene(StartScene::create());
    frames(2);
    EXPECT_FALSE(Global::instance()->getisInGame());
}

// Probes count traversal steps under the map, battle and HUD, while a timer on the battle layer
// shows that scheduled callbacks are not part of the freeze.
TEST_F(SceneFlowTest, PauseFreezesExactlyTheMapAndTheBattleWhileTheHudAndTimersRun) {
    GameScene* scene = openBattle();
    ASSERT_NE(scene, nullptr);
    Probe* onMap = Probe::create();
    Probe* onBattle = Probe::create();
    Probe* onHud = Probe::create();
    scene->getMapLayer()->addChild(onMap, -5);
    scene->getBattleLayer()->addChild(onBattle);
    scene->getUILayer()->addChild(onHud);
    int battleTimer = 0;
    // Interval 0 fires on every frame.
    scene->getBattleLayer()->schedule([&](float) { ++battleTimer; }, 0, "probe");
    frames(3);
    EXPECT_EQ(onHud->steps, 3);
    EXPECT_EQ(onMap->steps, 3);
    EXPECT_EQ(onBattle->steps, 3);

    scene->gamePause();
    EXPECT_TRUE(scene->getIsPaused());
    EXPECT_TRUE(scene->getGrayscaleBg()->isVisible());
    ASSERT_NE(scene->getGameMenuLayer(), nullptr);
    EXPECT_EQ(scene->getGameMenuLayer()->getParent(), scene->getLayerManager());
    // The timer's total so far is not pinned down, so only its growth over the next ten frames is
    // checked.
    const int hudBefore = onHud->steps, timerBefore = battleTimer;
    frames(10);
    EXPECT_EQ(onMap->steps, 3);
    EXPECT_EQ(onBattle->steps, 3);
    EXPECT_EQ(onHud->steps, hudBefore + 10);
    EXPECT_EQ(battleTimer, timerBefore + 10);
    EXPECT_FALSE(scene->getUILayer()->getIsPauseUpdate());

    scene->gameReturn();
    EXPECT_FALSE(scene->getIsPaused());
    EXPECT_FALSE(scene->getGrayscaleBg()->isVisible());
    EXPECT_EQ(scene->getGameMenuLayer(), nullptr);
    // Frozen frames are not made up afterwards: 3 steps before the pause plus these 2 give 5, not
    // 15.
    frames(2);
    EXPECT_EQ(onMap->steps, 5);
    EXPECT_EQ(onBattle->steps, 5);
}

TEST_F(SceneFlowTest, TheHudsPauseButtonOpensThePauseMenu) {
    GameScene* scene = openBattle();
    ASSERT_NE(scene, nullptr);
    frames(5);
    // The rectangle goes to tap() unconverted, so it has to be in canvas coordinates.
    const plat::Rect& pause = scene->getUILayer()->getPauseRect();
    tap(plat::Vec2(pause.getMidX(), pause.getMidY()));
    frames(1);
    EXPECT_TRUE(scene->getIsPaused());
    EXPECT_EQ(layersOf(scene->getLayerManager()), 1);
}

// The pause menu and the lesson each hold the freeze on their own. A single shared flag would fail
// here, as whichever ended first would clear it for both.
TEST_F(SceneFlowTest, NeitherThePauseMenuNorALessonReleasesTheOthersFreeze) {
    GameScene* scene = openBattle();
    ASSERT_NE(scene, nullptr);
    scene->setLessonFreeze(true);
    scene->gamePause();
    // The menu is gone but the lesson still holds, so both layers stay frozen.
    scene->gameReturn();
    EXPECT_TRUE(scene->getBattleLayer()->getIsPauseUpdate());
    EXPECT_TRUE(scene->getMapLayer()->getIsPauseUpdate());
    scene->gamePause();
    // The reverse order: the lesson ends first and the open menu keeps the freeze until
    // gameReturn().
    scene->setLessonFreeze(false);
    EXPECT_TRUE(scene->getBattleLayer()->getIsPauseUpdate());
    scene->gameReturn();
    EXPECT_FALSE(scene->getBattleLayer()->getIsPauseUpdate());
    EXPECT_FALSE(scene->getMapLayer()->getIsPauseUpdate());
}

TEST_F(SceneFlowTest, ComingBackToTheForegroundPausesOnlyARunningUnpausedBattle) {
    // The app is never run; only its foreground callback is called, by hand.
    GameApp app;
    GameScene* scene = openBattle();
    ASSERT_NE(scene, nullptr);
    app.applicationWillEnterForeground();
    EXPECT_TRUE(scene->getIsPaused());
    EXPECT_EQ(layersOf(scene->getLayerManager()), 1);
    // Already paused: the pause menu does not open twice.
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_EQ(layersOf(scene->getLayerManager()), 1);

    // A battle still being built under the stage select is not paused, nor the stage select.
    storeKeys({{40003, 2}});
    plat::Director::getInstance().replaceScene(LevelSelectScene::create());
    frames(1);
    // The new battle is built and queued but no frame runs before the callback, so the stage
    // select is still the running scene.
    GameScene* next = GameScene::create();
    plat::Director::getInstance().replaceScene(next);
    EXPECT_FALSE(Global::instance()->getisInGame()) << "the flag follows the scene that runs";
    app.applicationWillEnterForeground();
    frames(1);
    // Confirms the switch really happened, so the unpaused state below is that of a running
    // battle.
    ASSERT_EQ(running(), next);
    EXPECT_FALSE(next->getIsPaused());

    // No battle: nothing to pause.
    plat::Director::getInstance().replaceScene(StartScene::create());
    frames(1);
    app.applicationWillEnterForeground();
    frames(1);
    EXPECT_NE(runningAs<StartScene>(), nullptr);
}

TEST_F(SceneFlowTest, TheResultsSceneShowsTheBoardOnItsStack) {
    LogCapture log;
    run(BalanceScene::create());
    VkUILayerManager* stack = stackOf(running());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->getZOrder(), 9999);
    EXPECT_EQ(layersOf(stack), 1);
    EXPECT_EQ(log.countEqual("scene: BalanceScene"), 1);
}

TEST_F(SceneFlowTest, ScriptsBuildTheScenesThroughTheBindings) {
    plat::LuaEngine* lua = plat::LuaEngine::getInstance();
    // Gives the script's replaceScene a running scene to replace.
    run(plat::Scene::create());
    storeKeys({{40001, 1}});
    // The leading '=' makes Lua use "test" as the chunk name as it stands in error messages.
    ASSERT_TRUE(lua->executeString("Director:getInstance():replaceScene(StartScene:create())", "=test"))
        << lua->getLastError();
    frames(1);
    EXPECT_NE(runningAs<StartScene>(), nullptr);
    EXPECT_NE(findLayer<MainMenuLayer>(), nullptr);
    // Neither scene is run. Their type names are joined into a plain string, which outlives the
    // two references that the script then clears.
    ASSERT_TRUE(lua->executeString("select = LevelSelectScene:create(); battle = GameScene:create();"
                                   "kinds = tolua.type(select) .. ' ' .. tolua.type(battle);"
                                   "select = nil; battle = nil",
                                   "=test"))
        << lua->getLastError();
    lua_State* L = lua->getLuaState();
    lua_getglobal(L, "kinds");
    EXPECT_STREQ(lua_tostring(L, -1), "LevelSelectScene GameScene");
    // Popped only after the comparison, since the text belongs to Lua; the pop also leaves the
    // stack as it was.
    lua_pop(L, 1);

    // An extra number, a dot call that passes no class, and an extra string: each has to raise the
    // binding's argument error rather than build a scene.
    for (const char* wrong : {"StartScene:create(1)", "StartScene.create()", "GameScene:create('x')"}) {
        EXPECT_FALSE(lua->executeString(wrong, "=test")) << wrong;
        EXPECT_NE(lua->getLastError().find("error in function 'create'."), std::string::npos)
            << lua->getLastError();
    }
}

} // namespace
