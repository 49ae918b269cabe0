#include "weapon/TrackMissile.h"

#include "app/VkValue.h"
#include "battle/BattleLayer.h"
#include "enemy/EnemyObj.h"
#include "enemy/GameRandom.h"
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
    setAngle(1.57f);
    retargetTimer = 0;
    aimOffsetX = gameRandomRange(-20, 20);
    aimOffsetY = gameRandomRange(-20, 20);
}

void TrackMissile::checkDead() {
    const float y = getPositionY();
    if (y < -10 || y > plat::kCanvasHeight + 10) setIsDead(true);
}

bool TrackMissile::findAim() {
    BattleLayer* layer = getBattleLayer();
    if (!layer || layer->getEnemyList().empty()) {
        target.reset();
        return false;
    }
    const auto& enemies = layer->getEnemyList();
    EnemyObj* best = enemies.front().get();
    float lowest = best->getPositionY();
    for (const auto& enemy : enemies) {
        if (enemy->getPositionY() <= lowest) {
            best = enemy.get();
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
    if (getIsDead()) return;
    if (BattleLayer* layer = getBattleLayer()) {
        bulletBomb* blast = bulletBomb::create("120002");
        blast->setPosition(getPosition());
        blast->setScale(0.4f);
        layer->addEffect(blast);
    }
    setIsDead(true);
}
