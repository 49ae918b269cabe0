#pragma once
// The player's homing missile: every 0.03 s it picks the lowest enemy and turns up to 0.2 rad toward it.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

class TrackMissile : public ShotNode {
public:
    static TrackMissile* create() { return ShotPool::make<TrackMissile>(); }

    // The heading in radians; the look (not the node) turns with it.
    void setAngle(float a);
    float getAngle() const { return angle; }

    // Takes the enemy with the lowest y from the battle's enemy list (a later one wins a tie); false when
    // there is none.
    bool findAim();
    void aimObj(plat::Node* node) { target = node; }
    plat::Node* getTarget() const { return target.get(); }
    // Turns 0.2 rad toward the target (the shorter way) unless it lies within 0.2 rad of the heading.
    void adjustAngle();
    // Dead once above or below the canvas.
    void checkDead();

    void setAimOffset(float x, float y) {
        aimOffsetX = x;
        aimOffsetY = y;
    }
    float getRetargetTimer() const { return retargetTimer; }

    void onEnter() override;
    void doUpdate(float dt) override;
    void explode() override;

protected:
    TrackMissile() = default;
    friend struct plat::Creation;
    bool init() override;

    float retargetTimer = 0;
    // Held, so that a target that leaves the battle between two retargets is never read after it was freed.
    plat::RefPtr<plat::Node> target;
    float angle = 0;
    float aimOffsetX = 0;
    float aimOffsetY = 0;
    bool entered = false;
};
