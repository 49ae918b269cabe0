#pragma once
// An invisible node that makes shots on a timer. Guns hang on the player plane or on an enemy, find the
// battle layer as their parent's parent, add each shot as a child of the battle layer and to one of its shot
// lists, and place it relative to their own position in the battle layer.

#include "plat/Node.h"
#include "plat/Types.h"

class ShotNode;

class Weapon : public plat::Node {
public:
    static Weapon* create() { return plat::makeAutoreleased<Weapon>(); }

    // One shot or one volley; the plain gun makes none.
    virtual void fire() {}
    virtual void levelUp() { ++level; }
    // The second per-frame step, called by the battle while the player is alive (the guns that use it leave
    // doUpdate empty).
    virtual void doUpdate2(float dt) {}

    int getLevel() const { return level; }
    void setLevel(int l) { level = l; }

    // Written directly by the owner that configures the gun.
    bool firing = false;
    float restTimer = 0;
    float restInterval = 0;
    int level = 0;

protected:
    Weapon() = default;
    friend struct plat::Creation;

    // The gun's place in the battle layer: the parent's position plus the gun's own offset.
    plat::Vec2 getShotOrigin() const;
    // The owner's position (for the player's guns, the player's).
    plat::Vec2 getOwnerPosition() const;
    // The angle from the gun's place toward the battle's player plane (straight down without one).
    float angleToPlayer() const;
    // Adds a shot as a child of the battle layer and to its player-shot or enemy-shot list. False (and the
    // shot is dropped) outside a battle.
    bool addPlayerShot(ShotNode* shot) const;
    bool addEnemyShot(ShotNode* shot) const;
    // The rest between volleys of the witch's side guns at levels 1 to 3; other levels keep `current`.
    static float sideGunInterval(int level, float current);
};

// Countdowns subtract the elapsed time and fire when they reach this or less.
inline constexpr float kTimerDone = 0.0001f;
