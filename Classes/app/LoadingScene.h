#pragma once
// The first scene: shows the logo, prepares the event store and runs the content's start-up scripts, which
// load everything and replace this scene with the start scene.

#include "plat/Scene.h"

class LoadingScene : public plat::Scene {
public:
    static LoadingScene* create() { return plat::makeAutoreleased<LoadingScene>(); }
    // Opens the game's script bindings on the script engine (once per Lua state).
    bool init() override;
    void onEnter() override;
};
