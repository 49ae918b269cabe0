#pragma once
// The stage-select scene: the witch on a warm gradient, and the preparation screen on a layer stack (or, on
// the first two visits, the equipment tutorials).

#include "plat/Scene.h"

class LevelSelectScene : public plat::Scene {
public:
    static LevelSelectScene* create() { return plat::makeAutoreleased<LevelSelectScene>(); }
    bool init() override;
    void onEnter() override;

protected:
    LevelSelectScene() = default;
    friend struct plat::Creation;
};
