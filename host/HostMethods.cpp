/*
 * Hands the game two callbacks through the shared bridge, which holds them until uninstall()
 * removes them by name.
 */
#include "HostMethods.h"

#include "plat/HostBridge.h"

#include <utility>

void HostMethods::install(bool musicEnabled, std::function<void()> exitGame) {
    install([musicEnabled] { return musicEnabled; }, std::move(exitGame));
}

void HostMethods::install(std::function<bool()> musicEnabled, std::function<void()> exitGame) {
    plat::HostBridge& bridge = plat::HostBridge::getInstance();
    // An empty function answers false, so music counts as off.
    bridge.registerMethod("isMusicEnabled", "()Z", [ask = std::move(musicEnabled)] { return ask && ask(); });
    bridge.registerMethod("exitGame", "()V", [exit = std::move(exitGame)] {
        if (exit) exit();
    });
}

void HostMethods::uninstall() {
    plat::HostBridge& bridge = plat::HostBridge::getInstance();
    // These names must match the ones install() registers.
    for (const char* name : {"isMusicEnabled", "exitGame"})
        bridge.unregisterMethod(name);
}
