#pragma once
// An enemy gun without a timer: its owner calls it for single shots and the special patterns.

#include "weapon/Weapon.h"

#include <string>

class SingleEmitter : public Weapon {
public:
    static SingleEmitter* create() { return plat::makeAutoreleased<SingleEmitter>(); }

    float getAngleByPlayer() const { return angleToPlayer(); }
    void emitAngleShot(float angle, const std::string& spriteId, float speed, float acceleration,
                       float scale);
    void emitAimShot(const std::string& spriteId, float speed, float acceleration, float scale);
    // Seven spinning shots fanned 0.3 rad apart around the aim at the player.
    void emitGyralShot();
    // A spinning shot that bursts into rings at y 300.
    void emitSonMotherShot();
    // The dragon's growing fireball that bursts into rings at y 300.
    void emitDragonShot();

protected:
    SingleEmitter() = default;
    friend struct plat::Creation;
};
