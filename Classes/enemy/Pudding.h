#pragma once
// The pudding: a writhing skeleton with one gun that fires fans of three shots downward.

#include "enemy/EnemyObj.h"

class DispersonEmitter;

class Pudding : public EnemyObj {
public:
    static Pudding* create() { return plat::makeAutoreleased<Pudding>(); }
    ~Pudding() override;

    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    DispersonEmitter* getGun() const { return gun.get(); }
    BonySprite* getBody() const { return body.get(); }

protected:
    Pudding();
    friend struct plat::Creation;
    void enterScene() override;

    plat::RefPtr<BonySprite> body;
    plat::RefPtr<DispersonEmitter> gun;
};
