/*
 * Builds enemy shots on request, with no state of its own between calls. Each method places the
 * shot at the gun's origin, adds it to the battle and gives up if that fails, and only then sets
 * its flight and look.
 */
#include "weapon/SingleEmitter.h"

#include "weapon/AngleShot.h"
#include "weapon/GyralBullet.h"
#include "weapon/MomChildBullet.h"

#include "plat/Actions.h"

void SingleEmitter::emitAngleShot(float angle, const std::string& spriteId, float speed, float acceleration,
                                  float scale) {
    AngleShot* shot = AngleShot::create();
    shot->setPosition(getShotOrigin());
    if (!addEnemyShot(shot)) return;
    shot->setAngle(angle);
    shot->setScale(scale);
    shot->setSpeed(speed);
    shot->setAcceleration(acceleration);
    shot->setSprite(spriteId, 0);
}

void SingleEmitter::emitAimShot(const std::string& spriteId, float speed, float acceleration, float scale) {
    emitAngleShot(getAngleByPlayer(), spriteId, speed, acceleration, scale);
}

void SingleEmitter::emitGyralShot() {
    // Aim and origin are read once, so all seven shots share one centre: i from -3 to 3 gives
    // headings from aim - 0.9 to aim + 0.9 rad.
    const float aim = getAngleByPlayer();
    const plat::Vec2 origin = getShotOrigin();
    for (int i = -3; i <= 3; ++i) {
        GyralBullet* shot = GyralBullet::create();
        shot->setPosition(origin);
        if (!addEnemyShot(shot)) return;
        shot->setAngle(aim + 0.3f * i);
        shot->setSpeed(190);
        shot->setAcceleration(6);
    }
}

void SingleEmitter::emitSonMotherShot() {
    MomChildBullet* shot = MomChildBullet::create();
    shot->setPosition(getShotOrigin());
    if (!addEnemyShot(shot)) return;
    shot->setBottomLine(300);
    shot->setSprite("700007", 0);
    // One turn takes 2 s, so 10000 repeats last 20000 s, in practice the shot's whole life.
    shot->runAction(plat::Repeat::create(plat::RotateBy::create(2, -360), 10000));
}

void SingleEmitter::emitDragonShot() {
    MomChildBullet* shot = MomChildBullet::create();
    shot->setPosition(getShotOrigin());
    if (!addEnemyShot(shot)) return;
    shot->setBottomLine(300);
    shot->setSprite("700012", 0);
    shot->setChildSprite("700012", 1);
    // Starts at a twentieth of full size and reaches scale 1 after 1.2 s, while the shot is
    // already flying.
    shot->setScale(0.05f);
    shot->runAction(plat::ScaleTo::create(1.2f, 1.0f));
}
