#pragma once
// A shot that flies along a fixed heading, accelerating: the common shot of the enemy emitters, the attack
// guard and the rings of a bursting shot.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

class AngleShot : public ShotNode {
public:
    static AngleShot* create() { return ShotPool::make<AngleShot>(); }

    // The heading in radians; the node turns with it.
    void setAngle(float a);
    float getAngle() const { return angle; }

    void doUpdate(float dt) override;
    void explode() override;

protected:
    AngleShot() = default;
    friend struct plat::Creation;
    bool init() override;

    float angle = 0;
};
