#pragma once
// One bullet of the laser stream: straight up at 1000 units per second, 20 damage.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

class LaserBullet : public ShotNode {
public:
    static LaserBullet* create() { return ShotPool::make<LaserBullet>(); }

    void doUpdate(float dt) override;
    void explode() override;

protected:
    LaserBullet() = default;
    friend struct plat::Creation;
    bool init() override;
};
