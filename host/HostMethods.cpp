#include "HostMethods.h"

#include "plat/HostBridge.h"
#include "plat/Log.h"

#include <utility>

void HostMethods::install(bool musicEnabled, std::function<void()> exitGame) {
    install([musicEnabled] { return musicEnabled; }, std::move(exitGame));
}

void HostMethods::install(std::function<bool()> musicEnabled, std::function<void()> exitGame) {
    plat::HostBridge& bridge = plat::HostBridge::getInstance();
    bridge.registerMethod("isMusicEnabled", "()Z", [ask = std::move(musicEnabled)] { return ask && ask(); });
    bridge.registerMethod("exitGame", "()V", [exit = std::move(exitGame)] {
        if (exit) exit();
    });
    bridge.registerMethod("onMoreGame", "()V", [] { plat::log("host: onMoreGame: no other games to show"); });
}

void HostMethods::uninstall() {
    plat::HostBridge& bridge = plat::HostBridge::getInstance();
    for (const char* name : {"isMusicEnabled", "exitGame", "onMoreGame"})
        bridge.unregisterMethod(name);
}
