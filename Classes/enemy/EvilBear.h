#pragma once
// The flying bear: a skeleton look with two SPX wings and a gun sprite, and from its arrival an aimed-burst
// gun; the gun sprite shows its firing action while a burst runs.

#include "enemy/EnemyObj.h"

class DartleEmitter;

class EvilBear : public EnemyObj {
public:
    static EvilBear* create() { return plat::makeAutoreleased<EvilBear>(); }
    ~EvilBear() override;

    void initWeapon();
    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    DartleEmitter* getGun() const { return gun.get(); }
    VkSpriteX* getGunSprite() const { return gunSprite.get(); }
    BonySprite* getBody() const { return body.get(); }

protected:
    EvilBear();
    friend struct plat::Creation;
    void enterScene() override;
    bool addsLayerOffset() const override { return true; }

    plat::RefPtr<BonySprite> body;
    plat::RefPtr<VkSpriteX> gunSprite;
    plat::RefPtr<DartleEmitter> gun;
};
