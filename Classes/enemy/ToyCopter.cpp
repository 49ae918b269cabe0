/*
 * Moves a helicopter that alternates between waiting to fire and holding a short firing pose. The
 * firingPose flag decides which of two timers doUpdate counts down, and setSpineFiring switches
 * the flag and the body's animation together, so the two stay in step.
 */
#include "enemy/ToyCopter.h"

#include "module/bone2d/node/BonySprite.h"
#include "weapon/SingleEmitter.h"
#include "weapon/Weapon.h"

namespace {
// How long the firing pose shows after each pair, in seconds.
constexpr float kFiringPoseTime = 0.1f;
} // namespace

ToyCopter::ToyCopter() {
    hitRect = plat::Rect(-30, -25, 60, 50);
}

ToyCopter::~ToyCopter() = default;

void ToyCopter::enterScene() {
    body = addSkeletonLook("copter", "daiji", 0.3f);
    rotor = addSkeletonLook("copter", "jiang", 0.3f);
    initWeapons();
}

void ToyCopter::initWeapons() {
    leftGun = addGun<SingleEmitter>(plat::Vec2(-16, -50));
    rightGun = addGun<SingleEmitter>(plat::Vec2(16, -50));
}

// Only the body changes its animation; the rotor keeps the one it was given on entering.
void ToyCopter::setSpineFiring(bool on) {
    firingPose = on;
    if (on) poseTimer = kFiringPoseTime;
    if (body) body->setAnimation(on ? "kaihuo" : "daiji");
}

void ToyCopter::fire() {
    for (SingleEmitter* gun : {leftGun.get(), rightGun.get()})
        // Shown at scale 1: the shot's picture is made at the size the battle shows it.
        if (gun) gun->emitAngleShot(4.71f, "700008", 200, 0, 1);
}

void ToyCopter::turnBlue() {
    tintLook(body.get(), true);
    tintLook(rotor.get(), true);
}

void ToyCopter::turnBack() {
    tintLook(body.get(), false);
    tintLook(rotor.get(), false);
}

void ToyCopter::doUpdate(float dt) {
    moveLogic();
    if (!firingPose) {
        // The fire timer stands still during the pose, so pairs come about 2.1 seconds apart: 2 of
        // waiting plus 0.1 of pose.
        fireTimer -= dt;
        if (fireTimer > kTimerDone) return;
        fireTimer = fireInterval;
        fire();
        setSpineFiring(true);
        return;
    }
    poseTimer -= dt;
    // Leaving the pose lets the next update resume the fire timer, which was already refilled when
    // the pair was fired.
    if (poseTimer <= kTimerDone) setSpineFiring(false);
}
