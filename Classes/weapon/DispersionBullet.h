#pragma once
// The dispersing gun's shot: a spinning skeleton look flying along its heading, accelerating; an invisible
// SPX look gives its collision shape.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

class BonySprite;

class DispersionBullet : public ShotNode {
public:
    static DispersionBullet* create() { return ShotPool::make<DispersionBullet>(); }
    ~DispersionBullet() override;

    void setAngle(float a);
    float getAngle() const { return angle; }

    void onEnter() override;
    void doUpdate(float dt) override;
    void explode() override;

protected:
    DispersionBullet();
    friend struct plat::Creation;
    bool init() override;

    float angle = 0;
    plat::RefPtr<BonySprite> figure;
};
