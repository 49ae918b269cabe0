#pragma once
// The attack escort: flies in a box to the right of the player and shoots at the first enemy of the battle,
// 80 shots five a second, then rests 7 s.

#include "weapon/EscortGuard.h"

class AttackGuard : public EscortGuard {
public:
    static AttackGuard* create() { return plat::makeAutoreleased<AttackGuard>(); }

    void onEnter() override;
    void doUpdate(float dt) override;
    // One shot at the first enemy of the battle's list; nothing without enemies.
    void fire();

protected:
    AttackGuard();
    friend struct plat::Creation;

    plat::Vec2 stationOrigin(const plat::Vec2& p) const override { return {p.x, p.y - 40}; }
    plat::Vec2 returnPoint(const plat::Vec2& p) const override { return {p.x + 30, p.y}; }
    plat::Vec2 startPoint(const plat::Vec2& p) const override { return {p.x + 50, p.y}; }
};
