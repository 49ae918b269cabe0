#pragma once
// The transforming boss: an angel of SPX wings and a skeleton body. From table 50 on, at half its hit points
// it changes shape and then fires son-mother shots from alternate hands every attack time; it shows its
// wounds once below 35 % and bursts in five explosions.

#include "enemy/EnemyObj.h"

class SingleEmitter;
class Weapon;

class BigAngle : public EnemyObj {
public:
    static BigAngle* create() { return plat::makeAutoreleased<BigAngle>(); }
    ~BigAngle() override;

    void initWeapons();
    void createHideWeapon();
    void createHurtEff();
    void explode() override;
    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    // The number of the enemy table being played: the battle's last wave read, unless a test set one.
    int getTableCounter() const;
    void setTableCounter(int n) { tableCounterOverride = n; }

    int getPhase() const { return phase; }
    bool getUseLeftGun() const { return useLeftGun; }
    float getSonMotherTimer() const { return sonMotherTimer; }
    BonySprite* getBody() const { return body.get(); }
    SingleEmitter* getLeftHiddenGun() const { return leftHiddenGun.get(); }
    SingleEmitter* getRightHiddenGun() const { return rightHiddenGun.get(); }
    // True when the spray pair was chosen on arrival, false for the spiral pair.
    bool getUsesDisorderGuns() const { return usesDisorderGuns; }

    // Tables after this one let the angel change its shape.
    static constexpr int kShapeChangeTable = 49;

protected:
    BigAngle();
    friend struct plat::Creation;
    void enterScene() override;
    bool addsLayerOffset() const override { return true; }
    // Whether the body is now playing its shape change (false without the skeleton or the animation).
    bool isPlayingShapeChange() const;

    int phase = 0;
    plat::RefPtr<BonySprite> body;
    plat::RefPtr<SingleEmitter> leftHiddenGun;
    plat::RefPtr<SingleEmitter> rightHiddenGun;
    float sonMotherTimer = 0;
    float sonMotherInterval = 0;
    bool useLeftGun = true;
    bool usesDisorderGuns = false;
    int tableCounterOverride = -1;
};
