#pragma once
// The start scene: the main menu on a layer stack, or on the very first start the log-in tutorial.

#include "plat/Scene.h"

class StartScene : public plat::Scene {
public:
    static StartScene* create() { return plat::makeAutoreleased<StartScene>(); }
    bool init() override;
    void onEnter() override;

protected:
    StartScene() = default;
    friend struct plat::Creation;
};
