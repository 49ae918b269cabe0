#pragma once
// Opens the game's script bindings (content loader and load lists; scenes once they exist) on the platform's
// Lua state.

class GameScriptBindings {
public:
    // Opens them once per Lua state: later calls on the same state do nothing.
    static void open();
};
