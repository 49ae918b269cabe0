#pragma once
// The summoning boss: on entering it calls a pudding, a demon and a bear one second apart, then breathes a
// dragon shot from its mouth every attack time for as long as it lives.

#include "enemy/EnemyObj.h"

class SingleEmitter;

class GreenDragon : public EnemyObj {
public:
    static GreenDragon* create() { return plat::makeAutoreleased<GreenDragon>(); }
    ~GreenDragon() override;

    // Runs the next attack step; s is only recorded.
    void setState(int s);
    void attackLogic(float dt);
    void asoilPudding();
    void asoilDaimon();
    void mouthAttack();
    void explode() override;
    void turnBlue() override;
    void turnBack() override;
    void doUpdate(float dt) override;

    int getAttackStep() const { return attackStep; }
    int getState() const { return state; }
    float getAttackTimer() const { return attackTimer; }
    float getMouthTimer() const { return mouthTimer; }
    float getMouthInterval() const { return mouthInterval; }
    BonySprite* getBody() const { return body.get(); }
    SingleEmitter* getMouthGun() const { return mouthGun.get(); }

    // Hit points and stop line (below the canvas top) of every summoned enemy.
    static constexpr float kSummonHp = 330;
    static constexpr float kSummonStopBelowTop = 300;

protected:
    GreenDragon();
    friend struct plat::Creation;
    void enterScene() override;
    bool addsLayerOffset() const override { return true; }
    // Puts a summoned enemy at the dragon's position plus offset and lets it grow in.
    void summon(EnemyObj* enemy, const plat::Vec2& offset);
    void playOnce(const std::string& animation);

    plat::RefPtr<BonySprite> body;
    plat::RefPtr<SingleEmitter> mouthGun;
    plat::Vec2 leftSpawnOffset{-100, -100};
    plat::Vec2 rightSpawnOffset{100, -100};
    float attackTimer = 0;
    int attackStep = 0;
    int state = 0;
    float mouthTimer = 0;
    float mouthInterval = 0;
};
