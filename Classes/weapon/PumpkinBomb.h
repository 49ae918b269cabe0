#pragma once
// The pumpkin gun's bomb: grows as it climbs, accelerating, and bursts into an explosion when it hits.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

class PumpkinBomb : public ShotNode {
public:
    static PumpkinBomb* create() { return ShotPool::make<PumpkinBomb>(); }

    void onEnter() override;
    void doUpdate(float dt) override;
    void explode() override;

protected:
    PumpkinBomb() = default;
    friend struct plat::Creation;
    bool init() override;
};
