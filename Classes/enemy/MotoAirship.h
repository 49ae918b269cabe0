#pragma once
// The motor airship: an SPX body with two gun sprites and two guns that fire an aimed pair every 1.5 s from
// the moment it enters, even above the canvas.

#include "enemy/EnemyObj.h"

class SingleEmitter;

class MotoAirship : public EnemyObj {
public:
    static MotoAirship* create() { return plat::makeAutoreleased<MotoAirship>(); }
    ~MotoAirship() override;

    void initWeapons();
    void fire() override;
    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    float getFireTimer() const { return fireTimer; }
    VkSpriteX* getGunSprite(int i) const { return gunSprites[i & 1].get(); }

protected:
    MotoAirship();
    friend struct plat::Creation;
    void enterScene() override;

    plat::RefPtr<VkSpriteX> gunSprites[2];
    plat::RefPtr<SingleEmitter> guns[2];
    float fireInterval = 1.5f;
    float fireTimer = 1.5f;
};
