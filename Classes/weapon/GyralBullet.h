#pragma once
// A spinning enemy shot that turns back near the sides and the bottom of the screen: once returning it slows,
// reverses along its own line and leaves through the top.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

class GyralBullet : public ShotNode {
public:
    static GyralBullet* create() { return ShotPool::make<GyralBullet>(); }

    // The heading in radians (the node's rotation is driven by the spin).
    void setAngle(float a) { angle = a; }
    float getAngle() const { return angle; }
    bool isReturning() const { return returning; }

    // Starts the return near the left, right or bottom edge.
    void checkReturn();
    // Turns the node 30 degrees further.
    void utdateRotate();

    void onEnter() override;
    void doUpdate(float dt) override;
    void explode() override;

protected:
    GyralBullet() = default;
    friend struct plat::Creation;

    float angle = 0;
    bool returning = false;
};
