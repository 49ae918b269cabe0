#pragma once
// The player's pumpkin gun: two pumpkins beside the witch charge up and throw a bomb each.

#include "weapon/Weapon.h"

class VkSpriteX;

class PumpkinEmitter : public Weapon {
public:
    static PumpkinEmitter* create() { return plat::makeAutoreleased<PumpkinEmitter>(); }
    ~PumpkinEmitter() override;

    void levelUp() override {}
    void onEnter() override;
    void fire() override;
    void doUpdate(float dt) override;

    VkSpriteX* getLeftPumpkin() const { return leftPumpkin.get(); }
    VkSpriteX* getRightPumpkin() const { return rightPumpkin.get(); }

    float fireInterval = 1.8f;
    float bombSpeed = 10;

protected:
    PumpkinEmitter();
    friend struct plat::Creation;

    plat::RefPtr<VkSpriteX> leftPumpkin;
    plat::RefPtr<VkSpriteX> rightPumpkin;
    bool entered = false;
};
