#pragma once
// Opens the game's script bindings (content loader and load lists; scenes once they exist) on the platform's
// Lua state.

class GameScriptBindings {
public:
    static void open();
};
