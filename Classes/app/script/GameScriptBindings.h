#pragma once
// Opens the game's script bindings (content loader and load lists, and the start, stage-select and battle
// scenes) on the platform's Lua state.

class GameScriptBindings {
public:
    // Opens them once per Lua state: later calls on the same state do nothing.
    static void open();
};
