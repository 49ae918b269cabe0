/*
 * Runs small Lua scripts against the bound director and scene classes and checks the outcome from
 * C++. Each test gets a fresh Lua engine and an ended director. Scripts create scenes or find them
 * as globals pushed under a bound type name, pass them to the director, and frame() lets the
 * change take effect before the running scene is inspected. Misuse has to surface as a failed
 * executeString with a logged message and leave the director without a scene.
 */
#include "LogCapture.h"

#include "plat/Director.h"
#include "plat/LuaEngine.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"

#include <gtest/gtest.h>
#include <lua.hpp>
#include <tolua++.h>

#include <memory>
#include <string>

namespace {

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

class ScriptBindingsTest : public ::testing::Test {
protected:
    // The director and the Lua engine outlive a test, so both are reset first. engine and L must
    // be fetched after destroyInstance, or they would point into the engine just destroyed.
    void SetUp() override {
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
        plat::Director::getInstance().end();
        plat::LuaEngine::destroyInstance();
        engine = plat::LuaEngine::getInstance();
        L = engine->getLuaState();
    }
    void TearDown() override {
        plat::LuaEngine::destroyInstance();
        plat::Director::getInstance().end();
    }

    void frame() { plat::Director::getInstance().mainLoop(1.0f / 60); }

    // Makes a C++ object visible to scripts as a global of the given bound type.
    void setGlobal(const char* name, void* object, const char* type) {
        // The push and lua_setglobal's pop cancel out, so the stack ends level. Lua does not
        // become the owner of an object pushed this way.
        tolua_pushusertype(L, object, type);
        lua_setglobal(L, name);
    }

    plat::LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
};

TEST_F(ScriptBindingsTest, NoSceneRunsBeforeTheFirstOneIsStarted) {
    EXPECT_TRUE(engine->executeString("assert(Director:getInstance():getRunningScene() == nil)", "=check"))
        << engine->getLastError();
    EXPECT_TRUE(engine->executeString("assert(Director:getInstance() == Director:getInstance())", "=same"))
        << engine->getLastError();
}

TEST_F(ScriptBindingsTest, ScriptsStartAndReplaceScenes) {
    // Without `local`, first is a global that the later chunks can still compare with.
    ASSERT_TRUE(engine->executeString("first = Scene:create()\n"
                                      "Director:getInstance():runWithScene(first)",
                                      "=start"))
        << engine->getLastError();
    EXPECT_EQ(plat::Director::getInstance().getRunningScene(), nullptr)
        << "the change waits for the next frame";
    frame();
    plat::Scene* first = plat::Director::getInstance().getRunningScene();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isRunning());
    ASSERT_TRUE(
        engine->executeString("assert(Director:getInstance():getRunningScene() == first)", "=running"))
        << engine->getLastError();

    ASSERT_TRUE(engine->executeString("second = Scene:create()\n"
                                      "Director:getInstance():replaceScene(second)",
                                      "=replace"))
        << engine->getLastError();
    frame();
    plat::Scene* second = plat::Director::getInstance().getRunningScene();
    ASSERT_NE(second, nullptr);
    // After the replacement, first serves only as an address to compare; the director may have let
    // go of that scene.
    EXPECT_NE(second, first);
    ASSERT_TRUE(
        engine->executeString("assert(Director:getInstance():getRunningScene() == second)", "=replaced"))
        << engine->getLastError();
}

TEST_F(ScriptBindingsTest, ScenesOfTheGameAreAcceptedThroughTheirBaseType) {
    // The game's bindings declare their scene classes with the platform scene as base, as this one does.
    tolua_usertype(L, "TestScene");
    // A null module name stands for the global table, where tolua_cclass then puts the class.
    tolua_module(L, nullptr, 0);
    tolua_beginmodule(L, nullptr);
    tolua_cclass(L, "TestScene", "TestScene", "plat::Scene", nullptr);
    tolua_endmodule(L);
    lua_settop(L, 0);
    // The object is a plain scene; the argument check goes by the pushed type name and its
    // declared base.
    plat::Scene* scene = plat::Scene::create();
    setGlobal("gameScene", scene, "TestScene");
    ASSERT_TRUE(engine->executeString("Director:getInstance():replaceScene(gameScene)", "=game"))
        << engine->getLastError();
    frame();
    EXPECT_EQ(plat::Director::getInstance().getRunningScene(), scene);
}

struct MisuseCase {
    const char* label;
    const char* code;
    const char* error;
};

TEST_F(ScriptBindingsTest, MisusedBindingsRaiseScriptErrors) {
    plat::Node* node = plat::Node::create();
    setGlobal("plainNode", node, "plat::Node");
    // In a colon call self is argument 1, so 'menu' is reported as #2. The dot calls leave out
    // self or pass nil for it.
    const std::vector<MisuseCase> cases = {
        {"string for a scene", "Director:getInstance():replaceScene('menu')",
         "argument #2 is 'string'; 'plat::Scene' expected"},
        {"node for a scene", "Director:getInstance():runWithScene(plainNode)", "'plat::Scene' expected"},
        {"extra argument", "Director:getInstance():getRunningScene(1)",
         "error in function 'getRunningScene'"},
        {"getInstance without the class", "Director.getInstance()", "error in function 'getInstance'"},
        {"method on nil", "Director:getInstance().getRunningScene(nil)",
         "invalid 'self' in function 'getRunningScene'"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps the count at one line per error.
        LogCapture capture{LogCapture::Stderr::Silence};
        EXPECT_FALSE(engine->executeString(c.code, "=misuse")) << c.label;
        EXPECT_TRUE(contains(engine->getLastError(), c.error)) << c.label << ": " << engine->getLastError();
        EXPECT_EQ(capture.lines.size(), 1u) << c.label;
    }
    frame();
    EXPECT_EQ(plat::Director::getInstance().getRunningScene(), nullptr);
}

TEST_F(ScriptBindingsTest, ReplacingWithNilKeepsTheRunningScene) {
    plat::Scene* scene = plat::Scene::create();
    plat::Director::getInstance().runWithScene(scene);
    frame();
    // nil passes the binding's type check, unlike 'menu' above, so the script succeeds and the
    // refusal comes from the director.
    LogCapture capture{LogCapture::Stderr::Silence};
    EXPECT_TRUE(engine->executeString("Director:getInstance():replaceScene(nil)", "=nil"))
        << engine->getLastError();
    frame();
    EXPECT_EQ(plat::Director::getInstance().getRunningScene(), scene);
    EXPECT_EQ(capture.lines.size(), 1u) << "the director says it got no scene";
}

} // namespace
