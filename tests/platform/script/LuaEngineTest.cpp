/*
 * Runs small Lua chunks and script files through the engine and checks what they leave in the Lua
 * state, what reaches the platform log and what the error text says. The fixture replaces the
 * shared engine before each test and destroys it afterwards, so globals set by one test cannot
 * reach the next. Tests use either the execute calls, which log a failure as one line, or
 * loadBuffer and protectedCall, which can hand the text to the caller instead. Several also check
 * the height of the Lua stack, as a leftover value would shift what later code finds there.
 */
#include "LogCapture.h"

#include "plat/FileUtils.h"
#include "plat/LuaEngine.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>

namespace {

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

class LuaEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An engine may already exist in this process; without this, getInstance would hand it
        // back with its globals.
        plat::LuaEngine::destroyInstance();
        engine = plat::LuaEngine::getInstance();
        // Borrowed from the engine, so not to be used after destroyInstance.
        L = engine->getLuaState();
    }
    void TearDown() override { plat::LuaEngine::destroyInstance(); }

    // Reads a global and leaves the stack as high as it was. A missing global reads as 0, so a
    // test should expect some other value.
    double globalNumber(const char* name) {
        lua_getglobal(L, name);
        const double value = lua_tonumber(L, -1);
        lua_pop(L, 1);
        return value;
    }

    plat::LuaEngine* engine = nullptr;
    lua_State* L = nullptr;
};

TEST_F(LuaEngineTest, RunsAChunkAndKeepsItsGlobals) {
    LogCapture capture{LogCapture::Stderr::Silence};
    EXPECT_TRUE(engine->executeString("x = 6 * 7"));
    // A second chunk sees the global of the first: 6 * 7 is 42, so y is 43.
    EXPECT_TRUE(engine->executeString("y = x + 1"));
    EXPECT_EQ(globalNumber("y"), 43);
    EXPECT_TRUE(engine->getLastError().empty());
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(lua_gettop(L), 0);
}

struct FailureCase {
    const char* label;
    std::string code;
    // By Lua's convention a file name follows @ and a name shown as it stands follows =; messages
    // leave out either mark.
    std::string chunkName;
    const char* message; // must appear in the logged line and in getLastError
    bool traceback;      // run-time errors carry a traceback, load errors do not
};

TEST_F(LuaEngineTest, FailuresAreLoggedAsOneLineAndReported) {
    const std::vector<FailureCase> cases = {
        {"syntax error names the chunk", "x = = 1", "@menu.lua", "cannot load menu.lua: menu.lua:1:", false},
        {"unfinished block", "if true then", "=setup", "cannot load setup: setup:1:", false},
        {"raised error", "local function inner() error('boom') end\ninner()", "@boom.lua", "boom.lua:1: boom",
         true},
        {"calling nil", "local t = {}\nt.missing()", "@nil.lua", "attempt to call field 'missing'", true},
        {"error object that is no string", "error({})", "=table", "(error object is a table value)", true},
    };
    for (const auto& c : cases) {
        LogCapture capture{LogCapture::Stderr::Silence};
        EXPECT_FALSE(engine->executeString(c.code, c.chunkName)) << c.label;
        ASSERT_EQ(capture.lines.size(), 1u) << c.label;
        const std::string& line = capture.lines[0];
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix.
        EXPECT_EQ(line.rfind("[LUA ERROR] ", 0), 0u) << c.label << ": " << line;
        EXPECT_TRUE(contains(line, c.message)) << c.label << ": " << line;
        // A traceback spans several lines, so it has to be joined for the log, while getLastError
        // keeps its line breaks.
        EXPECT_FALSE(contains(line, "\n")) << c.label << ": one line";
        EXPECT_TRUE(contains(engine->getLastError(), c.message)) << c.label;
        EXPECT_EQ(contains(engine->getLastError(), "stack traceback"), c.traceback) << c.label;
        EXPECT_EQ(lua_gettop(L), 0) << c.label << ": the stack is left as it was";
    }
}

TEST_F(LuaEngineTest, TracebackStartsAtTheErringFunction) {
    LogCapture capture{LogCapture::Stderr::Silence};
    // Neither call is written as a return of the call, which Lua would treat as a tail call,
    // losing the caller's frame from the traceback.
    const std::string code = "local function inner() error('deep') end\n"
                             "local function outer() inner() end\n"
                             "outer()";
    EXPECT_FALSE(engine->executeString(code, "@nested.lua"));
    const std::string& error = engine->getLastError();
    EXPECT_EQ(error.rfind("nested.lua:1: deep\nstack traceback:", 0), 0u) << error;
    EXPECT_TRUE(contains(error, "in function 'inner'")) << error;
    EXPECT_TRUE(contains(error, "in function 'outer'")) << error;
    // The handler itself is below the reported levels.
    EXPECT_FALSE(contains(error, "in function 'traceback'")) << error;
}

TEST_F(LuaEngineTest, WithoutDebugTracebackTheMessageStaysAsItIs) {
    LogCapture capture{LogCapture::Stderr::Silence};
    ASSERT_TRUE(engine->executeString("debug = nil"));
    // Level 0 keeps Lua from putting the chunk name and line in front, so the text can be compared
    // whole.
    EXPECT_FALSE(engine->executeString("error('plain', 0)"));
    EXPECT_EQ(engine->getLastError(), "plain");
}

TEST_F(LuaEngineTest, CallersWithTheirOwnWordingGetTheTextAndNoLogLine) {
    LogCapture capture{LogCapture::Stderr::Silence};
    std::string error;
    const std::string broken = "return (";
    // With neither @ nor = in front, Lua shows the name inside [string "..."].
    EXPECT_FALSE(engine->loadBuffer(broken.data(), broken.size(), "XDFLUA [move.lua]", &error));
    EXPECT_TRUE(contains(error, "[string \"XDFLUA [move.lua]\"]:1:")) << error;
    EXPECT_EQ(lua_gettop(L), 0);

    const std::string failing = "error('late')";
    ASSERT_TRUE(engine->loadBuffer(failing.data(), failing.size(), "=late", &error));
    // The compiled chunk waits on the stack for protectedCall, which must take it off even when
    // the run fails.
    EXPECT_EQ(lua_gettop(L), 1);
    EXPECT_FALSE(engine->protectedCall(0, 0, &error));
    EXPECT_TRUE(contains(error, "late:1: late\nstack traceback:")) << error;
    EXPECT_EQ(lua_gettop(L), 0);
    EXPECT_TRUE(capture.lines.empty());
}

TEST_F(LuaEngineTest, ProtectedCallPassesArgumentsAndLeavesResults) {
    ASSERT_TRUE(engine->executeString("function add(a, b) return a + b, 'sum' end"));
    lua_pushinteger(L, 99); // something of the caller's that must stay where it is
    lua_getglobal(L, "add");
    lua_pushinteger(L, 2);
    lua_pushinteger(L, 3);
    // Before the call the stack holds 99, add, 2 and 3; after it 99, 5 and 'sum'. An error handler
    // left behind would show as a fourth entry.
    ASSERT_TRUE(engine->protectedCall(2, 2));
    ASSERT_EQ(lua_gettop(L), 3);
    EXPECT_EQ(lua_tointeger(L, 1), 99);
    EXPECT_EQ(lua_tointeger(L, 2), 5);
    EXPECT_STREQ(lua_tostring(L, 3), "sum");
    lua_settop(L, 0);
}

TEST_F(LuaEngineTest, RunsScriptFilesFromTheContentRoot) {
    auto& files = plat::FileUtils::getInstance();
    // FileUtils is a shared instance, so the root is put back at the end for whatever runs later.
    const std::string previousRoot = files.getContentRoot();
    files.setContentRoot(BROOM_TEST_DIR);
    LogCapture capture{LogCapture::Stderr::Silence};
    EXPECT_TRUE(engine->executeScriptFile("fixtures/counter.lua"));
    // The second call must execute the file again, unlike Lua's require, which loads a module
    // once.
    EXPECT_TRUE(engine->executeScriptFile("fixtures/counter.lua"));
    EXPECT_EQ(globalNumber("runs"), 2);
    EXPECT_TRUE(capture.lines.empty());

    EXPECT_FALSE(engine->executeScriptFile("fixtures/broken.lua"));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_TRUE(contains(capture.lines[0], "fixtures/broken.lua:2: fixture exploded")) << capture.lines[0];
    EXPECT_TRUE(contains(capture.lines[0], "in function 'explode'")) << capture.lines[0];

    // A file that is not there fails like the others: false, and one more line that names the
    // path.
    EXPECT_FALSE(engine->executeScriptFile("fixtures/absent.lua"));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_TRUE(contains(capture.lines[1], "fixtures/absent.lua")) << capture.lines[1];
    files.setContentRoot(previousRoot);
}

TEST_F(LuaEngineTest, PrintWritesToThePlatformLog) {
    LogCapture capture{LogCapture::Stderr::Silence};
    ASSERT_TRUE(engine->executeString("print('loaded', 3, nil, true)"));
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "loaded\t3\tnil\ttrue");
    ASSERT_TRUE(engine->executeString("print()"));
    ASSERT_EQ(capture.lines.size(), 2u);
    EXPECT_EQ(capture.lines[1], "");
    // print looks up the global tostring when it is called, so one that returns a table makes
    // print raise an error.
    EXPECT_FALSE(engine->executeString("tostring = function() return {} end\nprint(1)"));
    EXPECT_TRUE(contains(engine->getLastError(), "'tostring' must return a string"))
        << engine->getLastError();
}

TEST_F(LuaEngineTest, CollectGarbageRunsAFullCycle) {
    // newproxy(true) makes a userdata with its own metatable, whose __gc Lua 5.1 honours, while it
    // ignores one on a plain table. Clearing the local leaves nothing that refers to the probe.
    ASSERT_TRUE(engine->executeString("collected = false\n"
                                      "local probe = newproxy(true)\n"
                                      "getmetatable(probe).__gc = function() collected = true end\n"
                                      "probe = nil"));
    // The finalizer has to run within this call, since the next chunk asserts on its flag at once.
    engine->collectGarbage();
    ASSERT_TRUE(engine->executeString("assert(collected, 'the probe was not collected')"));
}

TEST_F(LuaEngineTest, TheInstanceIsSharedUntilDestroyed) {
    EXPECT_EQ(plat::LuaEngine::getInstance(), engine);
    ASSERT_TRUE(engine->executeString("marker = 1"));
    plat::LuaEngine::destroyInstance();
    plat::LuaEngine* fresh = plat::LuaEngine::getInstance();
    // Read through the new state, because L still belongs to the engine just destroyed.
    lua_State* state = fresh->getLuaState();
    lua_getglobal(state, "marker");
    EXPECT_TRUE(lua_isnil(state, -1)) << "a new engine starts from a new state";
    lua_pop(state, 1);
    // Keeps the fixture's pointer on a live engine; TearDown destroys the shared instance without
    // using it.
    engine = fresh;
}

TEST_F(LuaEngineTest, SeparateEnginesDoNotShareState) {
    // A local engine beside the shared one; a global set in its state must read as nil in the
    // fixture's.
    plat::LuaEngine other;
    ASSERT_TRUE(other.executeString("only_here = true"));
    lua_getglobal(L, "only_here");
    EXPECT_TRUE(lua_isnil(L, -1));
    lua_pop(L, 1);
}

} // namespace
