/*
 * Runs short Lua snippets against the bindings of XDFModule and XDFList and checks what they did
 * on the C++ side: the current package, the texture cache, the sprite registry and the log. SetUp
 * gives each test a new Lua engine; run() executes code on it, error() returns the text of a
 * failure, and globalString() reads results that scripts leave in globals.
 */
#include "LoaderTestSupport.h"

#include "app/script/GameScriptBindings.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/xdf/XDFModule.h"

#include "plat/LuaEngine.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>
#include <lua.hpp>

using loadertest::ScratchTree;

namespace {

// A fresh script engine with the game's bindings opened on it, over a scratch package tree.
class GameScriptBindingsTest : public ::testing::Test {
protected:
    // Destroying the old instance first keeps globals of an earlier test out of this one. The
    // bindings are opened after the new engine exists, because open() is not told which engine to
    // use.
    void SetUp() override {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        plat::LuaEngine::destroyInstance();
        engine = plat::LuaEngine::getInstance();
        GameScriptBindings::open();
        XDFModule::package("");
        for (const char* name : {"a", "b"})
            tree.writePng(std::string("r2/") + name + ".png", 2, 2);
        // The two pictures named b.png differ in size, 2 pixels wide in r2 and 6 in r3, so a test
        // can tell which package one came from.
        tree.writePng("r3/b.png", 6, 6);
    }
    // The script engine goes first, so no Lua state is left when the textures and the backend are
    // taken away.
    void TearDown() override {
        plat::LuaEngine::destroyInstance();
        plat::TextureCache::getInstance().removeAllTextures();
        plat::Renderer::getInstance().setBackend(nullptr);
        XDFModule::package("");
    }

    // The leading = is Lua's mark for a chunk name that is shown as it stands in messages.
    bool run(const std::string& code) { return engine->executeString(code, "=test"); }
    std::string error() const { return engine->getLastError(); }
    std::string globalString(const char* name) {
        lua_State* L = engine->getLuaState();
        lua_getglobal(L, name);
        const std::string value = lua_isstring(L, -1) ? lua_tostring(L, -1) : "<none>";
        lua_pop(L, 1);
        return value;
    }

    plat::LuaEngine* engine = nullptr;
    ScratchTree tree{"script_bindings"};
};

// The same script name exists in the package and at the root; the global it sets shows that the
// package copy ran.
TEST_F(GameScriptBindingsTest, ModuleFunctionsReachTheLoader) {
    tree.write("r2/x.lua", "fromX = 'r2'");
    tree.write("x.lua", "fromX = 'root'");
    LogCapture log;
    ASSERT_TRUE(run("XDFModule:package('r2'); XDFModule:runScript('x.lua'); XDFModule:ccTexture('a.png')"))
        << error();
    EXPECT_EQ(globalString("fromX"), "r2");
    EXPECT_EQ(log.count("XDF::runScript -- script (x.lua)"), 1);
    EXPECT_EQ(XDFModule::getPackage(), "r2");
    EXPECT_NE(plat::TextureCache::getInstance().getTextureForKey("a"), nullptr);
}

TEST_F(GameScriptBindingsTest, NumbersAreAcceptedAsStrings) {
    ASSERT_TRUE(run("XDFModule:package(26)")) << error();
    EXPECT_EQ(XDFModule::getPackage(), "26");
}

TEST_F(GameScriptBindingsTest, ListsAreBuiltAndPerformedFromScripts) {
    ASSERT_TRUE(run(R"(
        local list = XDFList:create()
        firstStep = list:performNextCommand()
        list:package('r2'); list:ccTexture('a.png'); list:package('r3'); list:ccTexture('b.png')
        steps = 0
        while list:performNextCommand() do steps = steps + 1 end
        list:resetIterator()
        again = list:performNextCommand()
        list:clear()
        afterClear = list:performNextCommand()
        list:performAllCommand()
        result = tostring(firstStep) .. ' ' .. steps .. ' ' .. tostring(again) .. ' ' .. tostring(afterClear)
    )")) << error();
    // A new list has nothing to perform (false). The four queued commands give four steps, the
    // reset makes the first one available again (true), and clear leaves nothing (false). Booleans
    // go through tostring because globalString would not return them.
    EXPECT_EQ(globalString("result"), "false 4 true false");
    ASSERT_NE(plat::TextureCache::getInstance().getTextureForKey("b"), nullptr);
    // Width 6 is the r3 picture, which proves that the queued package changes took effect in order
    // between the texture commands.
    EXPECT_EQ(plat::TextureCache::getInstance().getTextureForKey("b")->getPixelsWide(), 6);
}

TEST_F(GameScriptBindingsTest, AListRetainedByAScriptOutlivesTheFrame) {
    ASSERT_TRUE(run("kept = XDFList:create(); kept:retain(); kept:package('r2'); kept:ccTexture('a.png')"))
        << error();
    // Stands in for the end of a frame: the pool gives up its reference and the script's retain is
    // the one left, hence the count of 1.
    plat::AutoreleasePool::getInstance().drain();
    // The release gives up that last reference, so the script must not use the list afterwards and
    // clears its variable.
    ASSERT_TRUE(run("count = kept:getReferenceCount(); kept:performAllCommand(); kept:release(); kept = nil"))
        << error();
    EXPECT_EQ(globalString("count"), "1");
    EXPECT_NE(plat::TextureCache::getInstance().getTextureForKey("a"), nullptr);
}

TEST_F(GameScriptBindingsTest, WrongArgumentsRaiseTheGeneratorsErrors) {
    struct Case {
        const char* label;
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"spxData with one string", "XDFModule:spxData('612001.spx')", "error in function 'spxData'."},
        {"module function without its class", "XDFModule.package('r2')", "error in function 'package'."},
        {"extra argument", "XDFModule:ccTexture('a.png', 'b.png')", "error in function 'ccTexture'."},
        {"table for a string", "XDFModule:bone2D('x', {})", "error in function 'bone2D'."},
        {"list method with a wrong argument", "XDFList:create():anim2D('a', 'b')",
         "error in function 'anim2D'."},
        {"list method on the class", "XDFList:performNextCommand()",
         "error in function 'performNextCommand'."},
        {"clear on nil", "XDFList.clear(nil)", "invalid 'self' in function 'clear'"},
        {"package on nil", "XDFList.package(nil, 'r2')", "invalid 'self' in function 'package'"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(run(c.code)) << c.label;
        // A part of the message is searched for, so position details around it may vary.
        EXPECT_NE(error().find(c.error), std::string::npos) << c.label << ": " << error();
    }
    // The failed calls must leave no trace: no sprite data under the id, and the package still
    // empty as SetUp left it.
    EXPECT_EQ(ResourcesManager::getInstance()->getSpxData("612001"), nullptr);
    EXPECT_EQ(XDFModule::getPackage(), "");
}

// Statements before the failing call keep their effect and those after it do not run. runScript
// returns normally to C++, and the log names the file and the binding error once each.
TEST_F(GameScriptBindingsTest, ABindingErrorAbandonsTheRestOfTheScript) {
    tree.write("r2/bad.lua", "before = 'yes'\nXDFModule:spxData('only-one')\nafter = 'yes'\n");
    XDFModule::package("r2");
    LogCapture log;
    XDFModule::runScript("bad.lua");
    EXPECT_EQ(globalString("before"), "yes");
    EXPECT_EQ(globalString("after"), "<none>");
    EXPECT_EQ(log.count("lua ~~ error in file(bad.lua)"), 1);
    EXPECT_EQ(log.count("error in function 'spxData'."), 1);
}

} // namespace
