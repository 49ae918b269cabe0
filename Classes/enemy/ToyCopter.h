#pragma once
// The toy helicopter: two skeleton looks (body and rotor) and two guns that fire a straight pair down every
// 2 s, with a short firing pose after each pair.

#include "enemy/EnemyObj.h"

class SingleEmitter;

class ToyCopter : public EnemyObj {
public:
    static ToyCopter* create() { return plat::makeAutoreleased<ToyCopter>(); }
    ~ToyCopter() override;

    void initWeapons();
    void setSpineFiring(bool on);
    void fire() override;
    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    bool getFiringPose() const { return firingPose; }
    float getFireTimer() const { return fireTimer; }
    BonySprite* getBody() const { return body.get(); }
    BonySprite* getRotor() const { return rotor.get(); }

protected:
    ToyCopter();
    friend struct plat::Creation;
    void enterScene() override;
    bool addsLayerOffset() const override { return true; }

    plat::RefPtr<BonySprite> body;
    plat::RefPtr<BonySprite> rotor;
    plat::RefPtr<SingleEmitter> leftGun;
    plat::RefPtr<SingleEmitter> rightGun;
    float fireInterval = 2;
    float fireTimer = 2;
    bool firingPose = false;
    float poseTimer = 0;
};
