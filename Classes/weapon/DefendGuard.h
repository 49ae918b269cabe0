#pragma once
// The defence escort: flies in a box above the player and blocks enemy shots until it has absorbed ten, then
// recovers for 8 s.

#include "weapon/EscortGuard.h"

class ShotNode;

class DefendGuard : public EscortGuard {
public:
    static DefendGuard* create() { return plat::makeAutoreleased<DefendGuard>(); }

    void onEnter() override;
    void doUpdate(float dt) override;
    // Blocks every live enemy shot it touches, last to first over the battle's enemy-shot list.
    void checkCollide();
    // False for shots wider than 25 units; otherwise whether the guard's look touches the shot.
    bool collideBullet(ShotNode* shot) const;

protected:
    DefendGuard();
    friend struct plat::Creation;

    plat::Vec2 stationOrigin(const plat::Vec2& p) const override { return {p.x - 45, p.y + 30}; }
    plat::Vec2 returnPoint(const plat::Vec2& p) const override { return {p.x, p.y + 30}; }
    plat::Vec2 startPoint(const plat::Vec2& p) const override { return {p.x + 30, p.y + 20}; }
};
