#include "plat/LuaEngine.h"

#include "plat/FileUtils.h"
#include "plat/Log.h"
#include "plat/ScriptBindings.h"

#include <lua.hpp>
#include <tolua++.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <vector>

namespace plat {
namespace {

std::unique_ptr<LuaEngine> g_instance;

// The count hook runs every this many instructions; a spent budget is noticed within one interval.
constexpr int kHookInterval = 1000;

// Script output goes to the platform log like every other line: print's arguments joined by tabs. The line
// is built on the Lua stack, so that a failing tostring leaves no C++ object behind when it unwinds.
int logPrint(lua_State* L) {
    const int count = lua_gettop(L);
    lua_getglobal(L, "tostring");
    const int tostring = lua_gettop(L);
    for (int i = 1; i <= count; ++i) {
        if (i > 1) lua_pushliteral(L, "\t");
        lua_pushvalue(L, tostring);
        lua_pushvalue(L, i);
        lua_call(L, 1, 1);
        if (!lua_isstring(L, -1)) return luaL_error(L, "'tostring' must return a string to 'print'");
    }
    lua_concat(L, lua_gettop(L) - tostring);
    log("%s", lua_tostring(L, -1));
    return 0;
}

// A log line stays one line: the traceback's line breaks become " | " and its indentation goes.
std::string asOneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            line += " | ";
        } else if (c != '\t') {
            line += c;
        }
    }
    return line;
}

// The chunk's name as Lua prints it: without the '@' of file chunks or the '=' of literal names.
std::string displayName(const std::string& chunkName) {
    if (!chunkName.empty() && (chunkName[0] == '@' || chunkName[0] == '=')) return chunkName.substr(1);
    return chunkName;
}

} // namespace

LuaEngine::LuaEngine() {
    state_ = lua_newstate(&LuaEngine::allocate, this);
    luaL_openlibs(state_);
    lua_register(state_, "print", logPrint);
    tolua_open(state_);
    tolua_platform_open(state_);
    lua_settop(state_, 0);
}

LuaEngine::~LuaEngine() {
    lua_close(state_);
}

// Lua's allocator, counting what the state holds; while a budget runs it refuses to grow past the limit
// (shrinking and freeing always succeed, as Lua requires).
void* LuaEngine::allocate(void* engine, void* block, size_t oldSize, size_t newSize) {
    auto* self = static_cast<LuaEngine*>(engine);
    if (!block) oldSize = 0;
    if (newSize == 0) {
        std::free(block);
        self->bytesInUse_ -= oldSize;
        return nullptr;
    }
    if (newSize > oldSize && self->byteLimit_ != 0 &&
        self->bytesInUse_ + (newSize - oldSize) > self->byteLimit_) {
        self->allocationRefused_ = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (grown) self->bytesInUse_ = self->bytesInUse_ - oldSize + newSize;
    return grown;
}

void LuaEngine::countHook(lua_State* L, lua_Debug*) {
    void* engine = nullptr;
    lua_getallocf(L, &engine);
    auto* self = static_cast<LuaEngine*>(engine);
    if (!self->budgetRunning_) {
        // A coroutine made under a budget keeps the hook; outside one it has nothing to count.
        lua_sethook(L, nullptr, 0, 0);
        return;
    }
    self->instructionsLeft_ -= kHookInterval;
    const bool outOfInstructions = self->instructionBudget_ > 0 && self->instructionsLeft_ <= 0;
    const bool outOfTime = self->secondsBudget_ > 0 && std::chrono::steady_clock::now() >= self->deadline_;
    if (!outOfInstructions && !outOfTime) return;
    // From now on every instruction fails, so a script that catches the error cannot carry on.
    lua_sethook(L, &LuaEngine::countHook, LUA_MASKCOUNT, 1);
    if (outOfInstructions)
        luaL_error(L, "stopped: more than %d instructions",
                   int(std::min<long long>(self->instructionBudget_, INT_MAX)));
    luaL_error(L, "stopped: more than %f seconds", self->secondsBudget_);
}

LuaEngine* LuaEngine::getInstance() {
    if (!g_instance) g_instance = std::make_unique<LuaEngine>();
    return g_instance.get();
}

void LuaEngine::destroyInstance() {
    g_instance.reset();
}

int LuaEngine::traceback(lua_State* L) {
    if (!lua_isstring(L, 1)) {
        lua_pushfstring(L, "(error object is a %s value)", luaL_typename(L, 1));
        lua_replace(L, 1);
    }
    lua_getglobal(L, "debug");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        return 1;
    }
    lua_getfield(L, -1, "traceback");
    if (!lua_isfunction(L, -1)) {
        lua_pop(L, 2);
        return 1;
    }
    lua_pushvalue(L, 1);
    lua_pushinteger(L, 2);
    lua_call(L, 2, 1);
    return 1;
}

void LuaEngine::fail(const std::string& text, std::string* error) {
    lastError_ = text;
    if (error) {
        *error = text;
    } else {
        log("[LUA ERROR] %s", asOneLine(text).c_str());
    }
}

bool LuaEngine::loadBuffer(const char* data, size_t size, const std::string& chunkName, std::string* error) {
    const int status = luaL_loadbuffer(state_, data ? data : "", data ? size : 0, chunkName.c_str());
    if (status != 0) {
        const char* message = lua_tostring(state_, -1);
        fail("cannot load " + displayName(chunkName) + ": " + (message ? message : "out of memory"), error);
        lua_pop(state_, 1);
        return false;
    }
    lastError_.clear();
    return true;
}

bool LuaEngine::protectedCall(int nargs, int nresults, std::string* error) {
    const int functionIndex = lua_gettop(state_) - nargs;
    lua_pushcfunction(state_, &LuaEngine::traceback);
    lua_insert(state_, functionIndex);
    const int status = lua_pcall(state_, nargs, nresults, functionIndex);
    lua_remove(state_, functionIndex);
    if (status != 0) {
        const char* message = lua_tostring(state_, -1);
        fail(message ? message : "error while handling an error", error);
        lua_pop(state_, 1);
        return false;
    }
    lastError_.clear();
    return true;
}

bool LuaEngine::protectedCall(int nargs, int nresults, std::string* error, const Budget& budget) {
    if (budgetRunning_) return protectedCall(nargs, nresults, error);
    budgetRunning_ = true;
    allocationRefused_ = false;
    byteLimit_ = budget.bytes ? bytesInUse_ + budget.bytes : 0;
    secondsBudget_ = budget.seconds;
    deadline_ =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(budget.seconds));
    instructionBudget_ = budget.instructions;
    instructionsLeft_ = budget.instructions;
    if (budget.instructions > 0 || budget.seconds > 0)
        lua_sethook(state_, &LuaEngine::countHook, LUA_MASKCOUNT, kHookInterval);
    std::string text;
    const bool ok = protectedCall(nargs, nresults, &text);
    lua_sethook(state_, nullptr, 0, 0);
    const bool refused = allocationRefused_;
    budgetRunning_ = false;
    byteLimit_ = 0;
    allocationRefused_ = false;
    if (ok) return true;
    // Lua reports a refused allocation as "not enough memory"; the budget is what the script ran into.
    if (refused)
        text = "stopped: more than " + std::to_string(budget.bytes) + " bytes of memory (" + text + ")";
    fail(text, error);
    return false;
}

bool LuaEngine::executeBuffer(const char* data, size_t size, const std::string& chunkName) {
    const int top = lua_gettop(state_);
    const bool ok = loadBuffer(data, size, chunkName) && protectedCall(0, 0);
    lua_settop(state_, top);
    return ok;
}

bool LuaEngine::executeString(const std::string& code, const std::string& chunkName) {
    return executeBuffer(code.data(), code.size(), chunkName);
}

bool LuaEngine::executeScriptFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance().readFile(path, bytes)) {
        fail("cannot read script file " + path, nullptr);
        return false;
    }
    return executeBuffer(reinterpret_cast<const char*>(bytes.data()), bytes.size(), "@" + path);
}

void LuaEngine::collectGarbage() {
    lua_gc(state_, LUA_GCCOLLECT, 0);
}

} // namespace plat
