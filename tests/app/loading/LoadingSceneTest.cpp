/*
 * Runs the loading scene in-process against fixture or scratch content and checks its
 * frame-by-frame timetable: the logo first, then the r2 scripts, the decode frames, and the script
 * that brings in the start scene. The tests read the results from the captured log, the Lua
 * globals, the resource caches and the saved events. These are process-wide singletons, so SetUp
 * and TearDown reset much of that state around each test.
 */
#include "LoaderTestSupport.h"

#include "app/LoadingScene.h"
#include "app/StartScene.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/xdf/XDFModule.h"
#include "save/VkEventSaver.h"

#include "plat/Director.h"
#include "plat/LuaEngine.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Sprite.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <algorithm>
#include <optional>

using loadertest::ScratchTree;

namespace {

// Belongs to the process, not to a test, so the expectations hold whether the tests run together,
// singly or in another order.
bool g_createdBefore = false;

// Frames until the last start-up script has run: one that only shows the logo, one that runs the "r2"
// scripts, then the frames the pictures get to decode.
constexpr int kLoadingFrames = 2 + LoadingScene::kDecodeFrames;

// Looks only at direct children and returns the first sprite, or null when the scene has none.
const plat::Sprite* logoOf(const plat::Scene& scene) {
    for (const plat::Node* child : scene.getChildren())
        if (const auto* sprite = dynamic_cast<const plat::Sprite*>(child)) return sprite;
    return nullptr;
}

// Runs the loading scene for a few frames with a fresh save directory and the recording renderer.
class LoadingSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        // Drops any scene left over from an earlier test before the paths change.
        plat::Director::getInstance().end();
        saveDir.emplace("broom_loading", ScratchDir::Scope::Test);
        plat::FileUtils::getInstance().setWritablePath(saveDir->path().string());
        // Comes after the new writable path, so the store reads from the fresh directory and not
        // from the previous test's.
        VkEventSaver::getInstance()->load();
        plat::FileUtils::getInstance().setContentRoot(loadertest::fixturePackages());
    }
    void TearDown() override {
        // The scene goes first, then the frames and textures it may have drawn from.
        plat::Director::getInstance().end();
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
        plat::TextureCache::getInstance().removeAllTextures();
        plat::Renderer::getInstance().setBackend(nullptr);
        // The scripts leave "r3" as the current package, which would otherwise carry over into the
        // next test.
        XDFModule::package("");
        saveDir.reset();
    }

    static LoadingScene* create() {
        // Every test creates its scenes through this helper; a direct call to
        // LoadingScene::create() would leave the flag wrong.
        g_createdBefore = true;
        return LoadingScene::create();
    }
    // Starts a new loading scene and runs the given number of frames.
    static LoadingScene* start(int frames) {
        // The caller gets a plain pointer without a reference of its own. It is good up to
        // kLoadingFrames, as the swap to the start scene comes one frame later.
        LoadingScene* scene = create();
        plat::Director::getInstance().runWithScene(scene);
        for (int i = 0; i < frames; ++i)
            plat::Director::getInstance().mainLoop(1.0f / 60);
        return scene;
    }
    // Gives the index of the first captured line containing the text, or -1 if there is none.
    static int position(const LogCapture& log, const std::string& text) {
        const auto found = std::find_if(log.lines.begin(), log.lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
        return found == log.lines.end() ? -1 : int(found - log.lines.begin());
    }
    static int luaGlobalType(const char* name) {
        lua_State* L = plat::LuaEngine::getInstance()->getLuaState();
        lua_getglobal(L, name);
        const int type = lua_type(L, -1);
        // Takes the looked-up value off again, so the shared Lua stack keeps its height.
        lua_pop(L, 1);
        return type;
    }

    std::optional<ScratchDir> saveDir;
};

TEST_F(LoadingSceneTest, OnlyTheFirstCreationOpensTheBindings) {
    // Has to be read before the first create() below, which sets the flag.
    const bool first = !g_createdBefore;
    LogCapture log;
    // These scenes are never run, so the references are what holds them for the checks.
    plat::RefPtr<LoadingScene> one(create());
    plat::RefPtr<LoadingScene> two(create());
    ASSERT_TRUE(one && two);
    EXPECT_NE(one.get(), two.get());
    EXPECT_EQ(log.count("LoadingScene create ..."), first ? 1 : 0);
    EXPECT_EQ(luaGlobalType("XDFModule"), LUA_TTABLE);
    EXPECT_EQ(luaGlobalType("XDFList"), LUA_TTABLE);
}

TEST_F(LoadingSceneTest, ANewScriptEngineGetsTheBindingsToo) {
    plat::RefPtr<LoadingScene> before(create());
    // Throws away the Lua state together with its tables. A create() that merely remembered having
    // opened the bindings once would leave the new state without them.
    plat::LuaEngine::destroyInstance();
    plat::RefPtr<LoadingScene> after(create());
    EXPECT_EQ(luaGlobalType("XDFModule"), LUA_TTABLE);
    EXPECT_EQ(luaGlobalType("XDFList"), LUA_TTABLE);
}

TEST_F(LoadingSceneTest, FirstLaunchShowsTheLogoFixesTheStoreRunsTheScriptsAndMovesOn) {
    LogCapture log{LogCapture::Stderr::Silence};
    // The reference keeps the loading scene alive after the director has replaced it, so its logo
    // can still be examined.
    plat::RefPtr<LoadingScene> scene(create());
    plat::Director::getInstance().runWithScene(scene.get());
    // The extra frame is the one in which the director swaps scenes: the last script runs in frame
    // kLoadingFrames, and the start scene is current one frame later.
    for (int i = 0; i < kLoadingFrames + 1; ++i)
        plat::Director::getInstance().mainLoop(1.0f / 60);
    EXPECT_NE(dynamic_cast<StartScene*>(plat::Director::getInstance().getRunningScene()), nullptr)
        << "the last script replaces the loading scene with the start scene";

    const plat::Sprite* logo = logoOf(*scene);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(scene->getChildren().front(), logo) << "the logo is at the back";
    // Anchor and position at the origin, with a texture as large as the canvas, mean that the
    // picture covers the whole screen.
    EXPECT_EQ(logo->getAnchorPoint().x, 0);
    EXPECT_EQ(logo->getAnchorPoint().y, 0);
    EXPECT_EQ(logo->getPosition().x, 0);
    EXPECT_EQ(logo->getPosition().y, 0);
    ASSERT_NE(logo->getTexture(), nullptr);
    EXPECT_EQ(logo->getTexture()->getPixelsWide(), int(plat::kCanvasWidth));
    EXPECT_EQ(logo->getTexture()->getPixelsHigh(), int(plat::kCanvasHeight));

    VkEventSaver* store = VkEventSaver::getInstance();
    EXPECT_TRUE(std::filesystem::exists(saveDir->path() / "VkSave"));
    // The 99 is set only in memory, so reading 0 after the load proves that the value came from
    // the file.
    store->setEventValue(1, 99);
    store->load();
    EXPECT_EQ(store->getEventValue(1), 0);
    EXPECT_EQ(store->getEventValue(2), 0);
    // An untouched key reads -1, which shows that the two zeros above were really stored.
    EXPECT_EQ(store->getEventValue(3), -1);

    const int lib = position(log, "XDF::runScript -- script (lib.lua)");
    const int menu = position(log, "XDF::runScript -- script (load_menu.lua)");
    const int move = position(log, "XDF::runScript -- script (move.lua)");
    EXPECT_LT(position(log, "LoadingScene::onEnter"), lib);
    // Because position() gives -1 for no match, this check makes the chain lib < menu < move prove
    // that all three lines were found.
    EXPECT_GE(lib, 0);
    EXPECT_LT(lib, menu);
    EXPECT_LT(menu, move);
    EXPECT_EQ(log.count("lua ~~"), 0) << "the fixture scripts run cleanly";

    ResourcesManager* resources = ResourcesManager::getInstance();
    ASSERT_NE(resources->getSpxData("1000008"), nullptr);
    EXPECT_EQ(resources->getSpxData("1000008")->getTexture2D(),
              plat::TextureCache::getInstance().getTextureForKey("menu"));
    EXPECT_NE(plat::SpriteFrameCache::getInstance().getSpriteFrameByName("stick/arm2"), nullptr);
    EXPECT_NE(resources->getBone2DBone("stick"), nullptr);
    EXPECT_NE(resources->getBone2DAnimation("stick", "wave"), nullptr);
    // The last script, move.lua, comes from package r3, and that package stays current.
    EXPECT_EQ(XDFModule::getPackage(), "r3");
}

TEST_F(LoadingSceneTest, TheLogoIsDrawnBeforeAnyScriptAndTheLoadingTakesAFixedNumberOfFrames) {
    LogCapture log{LogCapture::Stderr::Silence};
    plat::RefPtr<LoadingScene> scene(create());
    plat::Director& director = plat::Director::getInstance();
    director.runWithScene(scene.get());
    director.mainLoop(1.0f / 60);
    EXPECT_EQ(log.count("XDF::runScript"), 0) << "the first frame only shows the picture";
    ASSERT_NE(logoOf(*scene), nullptr);
    // Something was drawn although no script has run, so the picture does not depend on the
    // scripts.
    EXPECT_GT(plat::Renderer::getInstance().lastFrameStats().draws, 0);

    director.mainLoop(1.0f / 60);
    // Frame 2 runs the r2 scripts; move.lua still has to wait for the decode frames.
    EXPECT_EQ(log.count("XDF::runScript -- script (load_menu.lua)"), 1);
    EXPECT_EQ(log.count("XDF::runScript -- script (move.lua)"), 0);
    // A fixed count of frames, whatever the decoders do: a run must not depend on the machine's speed.
    for (int i = 2; i < kLoadingFrames - 1; ++i)
        director.mainLoop(1.0f / 60);
    // By now kLoadingFrames - 1 frames have run. With a kDecodeFrames of 10, say, the total is 12:
    // two single frames and nine from the loop make 11, and the next call is the twelfth.
    EXPECT_EQ(log.count("XDF::runScript -- script (move.lua)"), 0);
    director.mainLoop(1.0f / 60);
    EXPECT_EQ(log.count("XDF::runScript -- script (move.lua)"), 1);
    // The script has asked for the start scene, but the running scene changes only with the
    // following frame.
    EXPECT_EQ(director.getRunningScene(), scene.get());
    director.mainLoop(1.0f / 60);
    EXPECT_NE(dynamic_cast<StartScene*>(director.getRunningScene()), nullptr);
}

TEST_F(LoadingSceneTest, StoredGoldAndScoreAreKept) {
    VkEventSaver* store = VkEventSaver::getInstance();
    store->setEventValue(1, 250);
    // A negative score is the one value here that must not be kept: it is expected back as 0,
    // while the gold and the unrelated key stay as saved.
    store->setEventValue(2, -5);
    store->setEventValue(40001, 1);
    store->save();
    // One frame is enough, because the store is put in order before any script runs.
    start(1);
    store->load();
    EXPECT_EQ(store->getEventValue(1), 250);
    EXPECT_EQ(store->getEventValue(2), 0);
    EXPECT_EQ(store->getEventValue(40001), 1);
}

TEST_F(LoadingSceneTest, BrokenContentIsLoggedAndTheLoadingGoesOn) {
    ScratchTree tree("loading_broken");
    // The function is never closed, so lib.lua fails to compile and defines nothing. The call in
    // load_menu.lua then fails at run time on a nil BrokenHelpers, which gives the two different
    // messages checked below.
    tree.write("r2/lib.lua", "BrokenHelpers = { spxList = function(");
    tree.write("r2/load_menu.lua", "BrokenHelpers.spxList('menu', {})");
    tree.write("r3/move.lua", "moved = true");
    LogCapture log;
    LoadingScene* scene = start(kLoadingFrames);
    EXPECT_EQ(plat::Director::getInstance().getRunningScene(), scene);
    EXPECT_EQ(logoOf(*scene), nullptr) << "no logo to show";
    EXPECT_EQ(log.count("lua ~~ can not load file(lib.lua) .."), 1);
    EXPECT_EQ(log.count("lua ~~ error in file(load_menu.lua)"), 1);
    // A global that was never set would have type nil, so a boolean shows that move.lua ran after
    // both failures.
    EXPECT_EQ(luaGlobalType("moved"), LUA_TBOOLEAN) << "the last script still ran";
    VkEventSaver::getInstance()->load();
    // The store is given its starting values even when the content is broken.
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(1), 0);
}

TEST_F(LoadingSceneTest, MissingScriptsAreSkipped) {
    ScratchTree tree("loading_empty");
    LogCapture log;
    start(kLoadingFrames);
    // The attempt is logged before the file is found to be absent, so all three scripts still
    // appear.
    EXPECT_EQ(log.count("XDF::runScript -- script ("), 3);
    EXPECT_EQ(log.count("lua ~~ script file not found (r2/lib.lua)"), 1);
    EXPECT_EQ(log.count("lua ~~"), 3) << "one line for each missing script";
}

} // namespace
