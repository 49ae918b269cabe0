#pragma once
// The Lua 5.1 script engine: one Lua state with the standard libraries, tolua++ and the platform's own
// bindings (Director, Scene, Node). Chunks run in protected mode under a message handler that appends a
// stack traceback; failures are logged as one "[LUA ERROR]" line (or handed to the caller) and never thrown.
// A call may be given a budget of instructions, memory and time, so that a runaway script stops with an
// error.

#include <chrono>
#include <cstddef>
#include <string>

struct lua_Debug;
struct lua_State;

namespace plat {

class LuaEngine {
public:
    // What one protected call may use: virtual-machine instructions, bytes beyond those the state held when
    // the call began, and seconds (checked between instructions, for instructions that each call a slow
    // library function); 0 for no limit. A call made while another one's budget runs shares that budget.
    struct Budget {
        long long instructions = 0;
        size_t bytes = 0;
        double seconds = 0;
    };

    LuaEngine();
    ~LuaEngine();
    LuaEngine(const LuaEngine&) = delete;
    LuaEngine& operator=(const LuaEngine&) = delete;

    // The game's engine, created on first use; destroyInstance closes its state (tests start afresh with it).
    static LuaEngine* getInstance();
    static void destroyInstance();

    // The state the game's tolua++ bindings register into.
    lua_State* getLuaState() const { return state_; }

    // Loads and runs a chunk; false when it fails to load or raises an error. The chunk name is used as
    // given: "@file.lua" reads as a file name in messages, any other text as a string chunk.
    bool executeString(const std::string& code, const std::string& chunkName = "=executeString");
    bool executeBuffer(const char* data, size_t size, const std::string& chunkName);
    // Reads a script through FileUtils (relative to the content root) and runs it as chunk "@path".
    bool executeScriptFile(const std::string& path);

    // The two steps of executeBuffer for callers with their own error wording. With `error` given, the
    // failure text goes there and nothing is logged; without it the failure is logged.
    // loadBuffer pushes the compiled chunk on success and nothing on failure.
    bool loadBuffer(const char* data, size_t size, const std::string& chunkName,
                    std::string* error = nullptr);
    // Calls the function lying below its `nargs` arguments under the traceback handler; on success the
    // `nresults` results stay on the stack, on failure nothing of the call does.
    bool protectedCall(int nargs, int nresults, std::string* error = nullptr);
    // The same within a budget: a call that spends it fails with a message that says which limit it hit.
    bool protectedCall(int nargs, int nresults, std::string* error, const Budget& budget);

    // The bytes the state holds now.
    size_t getBytesInUse() const { return bytesInUse_; }

    // The message handler: the error text followed by debug.traceback from the erring function upward
    // (the message unchanged when debug.traceback is missing).
    static int traceback(lua_State* L);

    // A full garbage collection cycle.
    void collectGarbage();

    // The text of the most recent failure (with its traceback), empty after a success.
    const std::string& getLastError() const { return lastError_; }

private:
    void fail(const std::string& text, std::string* error);
    static void* allocate(void* engine, void* block, size_t oldSize, size_t newSize);
    static void countHook(lua_State* L, lua_Debug* ar);

    lua_State* state_ = nullptr;
    size_t bytesInUse_ = 0;
    // While a budget runs: the most the state may hold (0: no limit), whether an allocation was refused, the
    // instructions left, the deadline, and the budget itself for the messages.
    bool budgetRunning_ = false;
    size_t byteLimit_ = 0;
    bool allocationRefused_ = false;
    long long instructionsLeft_ = 0;
    long long instructionBudget_ = 0;
    double secondsBudget_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::string lastError_;
};

} // namespace plat
