#pragma once
// The results scene: the score board of the run that has just ended, on a layer stack.

#include "plat/Scene.h"

class BalanceScene : public plat::Scene {
public:
    static BalanceScene* create() { return plat::makeAutoreleased<BalanceScene>(); }
    bool init() override;
    void onEnter() override;

protected:
    BalanceScene() = default;
    friend struct plat::Creation;
};
