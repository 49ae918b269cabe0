#pragma once
// The bomb skill's laser: a glowing muzzle that pours laser bullets for 4.2 s, fades and removes itself.

#include "weapon/Weapon.h"

class VkSpriteX;

class LaserEmitter : public Weapon {
public:
    static LaserEmitter* create() { return plat::makeAutoreleased<LaserEmitter>(); }
    ~LaserEmitter() override;

    void onEnter() override;
    void fire() override;
    void doUpdate(float dt) override;

    VkSpriteX* getGlow() const { return glow.get(); }

    // 1 firing, 2 fading.
    int state = 0;
    bool firstShot = true;
    float duration = 4.2f;

protected:
    LaserEmitter();
    friend struct plat::Creation;

    plat::RefPtr<VkSpriteX> glow;
    bool entered = false;
};
