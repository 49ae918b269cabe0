#pragma once
// The small demon: a skeleton with one gun that throws seven spinning shots at the witch every 6 s, the
// first 2 s after it enters.

#include "enemy/EnemyObj.h"

class SingleEmitter;

class SmallDaimon : public EnemyObj {
public:
    static SmallDaimon* create() { return plat::makeAutoreleased<SmallDaimon>(); }
    ~SmallDaimon() override;

    void fire() override;
    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    float getFireTimer() const { return fireTimer; }
    BonySprite* getBody() const { return body.get(); }

protected:
    SmallDaimon();
    friend struct plat::Creation;
    void enterScene() override;

    plat::RefPtr<BonySprite> body;
    plat::RefPtr<SingleEmitter> gun;
    float fireInterval = 6;
    float fireTimer = 2;
};
