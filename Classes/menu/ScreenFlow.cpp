/*
 * Keeps one maker function per screen and runs it when that screen is asked for.
 */
#include "menu/ScreenFlow.h"

#include "plat/Director.h"
#include "plat/Log.h"

#include <array>

namespace {
// A local static is built on first use, so makers can be registered however early.
std::array<ScreenFlow::Maker, size_t(ScreenFlow::Screen::Count)>& makers() {
    static std::array<ScreenFlow::Maker, size_t(ScreenFlow::Screen::Count)> all;
    return all;
}
} // namespace

void ScreenFlow::setMaker(Screen screen, Maker maker) {
    if (screen < Screen::Count) makers()[size_t(screen)] = std::move(maker);
}

bool ScreenFlow::show(Screen screen) {
    // An out-of-range screen gets an empty maker and so ends in the logged failure below.
    const Maker& maker = screen < Screen::Count ? makers()[size_t(screen)] : Maker();
    plat::Scene* next = maker ? maker() : nullptr;
    if (!next) {
        plat::log("ScreenFlow ~~ no scene for screen %d, staying !!!", int(screen));
        return false;
    }
    plat::Director::getInstance().replaceScene(next);
    return true;
}
