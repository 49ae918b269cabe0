/*
 * Steers a shot by re-choosing its target at short intervals and turning its heading in fixed
 * steps. Each doUpdate first checks the canvas limits, then retargets when the timer is due, and
 * finally moves along the current heading. Without an enemy the heading stays as it is and the
 * missile flies straight on.
 */
#include "weapon/TrackMissile.h"

#include "base/BattleWorld.h"
#include "base/GameRandom.h"
#include "base/VkValue.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/bulletBomb.h"

#include <cmath>

bool TrackMissile::init() {
    if (!ShotNode::init()) return false;
    speed = 300;
    damage->setValue(5);
    return true;
}

void TrackMissile::setAngle(float a) {
    angle = a;
    if (sprite) sprite->setRotation(a * 57.3f);
}

void TrackMissile::onEnter() {
    ShotNode::onEnter();
    if (entered) return;
    entered = true;
    setSprite("700004", 0);
    // Comes after setSprite because setAngle turns the look only if there is one. It also
    // overwrites a heading given before the missile entered the scene.
    setAngle(1.57f);
    retargetTimer = 0;
    // Drawn once per missile, so several missiles after the same enemy head for slightly different
    // points around it.
    aimOffsetX = gameRandomRange(-20, 20);
    aimOffsetY = gameRandomRange(-20, 20);
}

void TrackMissile::checkDead() {
    const float y = getPositionY();
    if (y < -10 || y > plat::kCanvasHeight + 10) setIsDead(true);
}

bool TrackMissile::findAim() {
    BattleWorld* battle = BattleWorld::of(this);
    if (!battle || battle->getEnemyCount() == 0) {
        target.reset();
        return false;
    }
    plat::Node* best = battle->getEnemyNode(0);
    float lowest = best->getPositionY();
    for (int i = 0; i < battle->getEnemyCount(); ++i) {
        plat::Node* enemy = battle->getEnemyNode(i);
        if (enemy->getPositionY() <= lowest) {
            best = enemy;
            lowest = best->getPositionY();
        }
    }
    aimObj(best);
    return true;
}

void TrackMissile::adjustAngle() {
    if (!target) return;
    const float wanted = std::atan2(target->getPositionY() - getPositionY() + aimOffsetY,
                                    target->getPositionX() - getPositionX() + aimOffsetX);
    if (std::fabs(angle - wanted) <= 0.2f) return;
    float a = angle;
    if (a < wanted) {
        // A gap of about half a turn or more is shorter across the ±3.14 seam. From 3.1 toward
        // -3.0 the heading grows to 3.3 and wraps to -2.98, instead of turning back through 0.
        if (wanted >= a + 3.141f) {
            a -= 0.2f;
            if (a < -3.14f) a += 6.28f;
        } else {
            a += 0.2f;
        }
    } else {
        if (wanted <= a - 3.141f) {
            a += 0.2f;
            if (a > 3.14f) a -= 6.28f;
        } else {
            a -= 0.2f;
        }
    }
    setAngle(a);
}

void TrackMissile::doUpdate(float dt) {
    checkDead();
    // Sideways without a target it would leave the canvas by a side and never come back.
    checkFarAway();
    retargetTimer -= dt;
    if (retargetTimer <= 0.0001f) {
        // Stays 0 when no enemy is found, so the search repeats on the next update.
        retargetTimer = 0;
        if (findAim()) {
            retargetTimer = 0.03f;
            adjustAngle();
        }
    }
    speed += acceleration;
    moveAlong(angle, dt);
}

void TrackMissile::explode() {
    // Two hits on the same missile must not produce two blasts.
    if (getIsDead()) return;
    if (BattleWorld* battle = BattleWorld::of(this)) {
        bulletBomb* blast = bulletBomb::create("120002");
        // Shown at scale 1: the blast's picture is made at the size the battle shows it.
        blast->setPosition(getPosition());
        battle->addEffect(blast);
    }
    setIsDead(true);
}
