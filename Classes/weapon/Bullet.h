#pragma once
// The scatter gun's shot: straight up at 800 units per second.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

class Bullet : public ShotNode {
public:
    static Bullet* create() { return ShotPool::make<Bullet>(); }

    void onEnter() override;
    void doUpdate(float dt) override;
    void explode() override;

protected:
    Bullet() = default;
    friend struct plat::Creation;
};
