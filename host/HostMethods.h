#pragma once
// The static methods the desktop host offers the game through the platform's host bridge.

#include <functional>

class HostMethods {
public:
    // Registers "isMusicEnabled" "()Z" (answers what `musicEnabled` says at the moment of the call) and
    // "exitGame" "()V" (calls `exitGame`). The desktop has no page of other games, so it offers no
    // "onMoreGame" and the main menu shows no button for it.
    static void install(std::function<bool()> musicEnabled, std::function<void()> exitGame);
    // The same with a fixed answer.
    static void install(bool musicEnabled, std::function<void()> exitGame);
    // Takes them away again, e.g. before the host that answers them goes.
    static void uninstall();
};
