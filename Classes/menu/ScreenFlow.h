#pragma once
// The screens a menu leads to, by name. Menus sit below the scenes that hold them, so a menu asks for the
// next screen here and the game registers how each screen is made (GameScreens::install, at launch).

#include <functional>

namespace plat {
class Scene;
}

class ScreenFlow {
public:
    enum class Screen { Start, LevelSelect, Battle, Results, Count };
    using Maker = std::function<plat::Scene*()>;

    static void setMaker(Screen screen, Maker maker);
    // Replaces the running scene with a new one of that screen: false (logged) when no maker is registered
    // or it made nothing, and the running scene stays.
    static bool show(Screen screen);
};
