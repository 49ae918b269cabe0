#pragma once
// The turret boss: a ship of SPX parts with a turret whose muzzle holds two aimed-burst guns, a spiral gun
// and a diamond gun, all armed on arrival; it shows burning damage once below 35 % and bursts in four
// explosions.

#include "enemy/EnemyObj.h"

class AngelShotEmitter;
class DartleEmitter;
class RhombusEmitter;

class BattleShip : public EnemyObj {
public:
    static BattleShip* create() { return plat::makeAutoreleased<BattleShip>(); }
    ~BattleShip() override;

    void createEmitter();
    void setAimAngle(float a);
    float getAimAngle() const { return turretAngle; }
    // Places the two aimed-burst guns at the turret's muzzle.
    void adjustEmtrPosition();
    void createHurtEff();
    void explode() override;
    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    VkSpriteX* getTurret() const { return turret.get(); }
    DartleEmitter* getMuzzleGun(int i) const { return muzzleGuns[i & 1].get(); }
    AngelShotEmitter* getSpiralGun() const { return spiralGun.get(); }
    RhombusEmitter* getDiamondGun() const { return diamondGun.get(); }

protected:
    BattleShip();
    friend struct plat::Creation;
    void enterScene() override;

    plat::RefPtr<VkSpriteX> turret;
    float turretAngle = 4.71f;
    plat::RefPtr<DartleEmitter> muzzleGuns[2];
    plat::RefPtr<AngelShotEmitter> spiralGun;
    plat::RefPtr<RhombusEmitter> diamondGun;
};
