#pragma once
// The first scene: shows the logo, prepares the event store and runs the content's start-up scripts, which
// load everything and replace this scene with the start scene.

#include "plat/Scene.h"

class LoadingScene : public plat::Scene {
public:
    // Opens the game's script bindings on the script engine (once per Lua state).
    static LoadingScene* create();
    bool init() override;
    void onEnter() override;
};
