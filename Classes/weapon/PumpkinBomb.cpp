/*
 * Climbs ever faster while scaling up, and leaves its blast in the battle's effect list, as a node
 * separate from the bomb.
 */
#include "weapon/PumpkinBomb.h"

#include "base/BattleWorld.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/bulletBomb.h"

#include "plat/Actions.h"

bool PumpkinBomb::init() {
    if (!ShotNode::init()) return false;
    speed = 10;
    acceleration = 20;
    damage.setValue(8);
    return true;
}

void PumpkinBomb::onEnter() {
    ShotNode::onEnter();
    // Entering again must not restart the growth from 0.1.
    if (sprite) return;
    loadOwnSprite("700001", 1.0f, true);
    if (sprite) sprite->setFrameFrequency(14);
    setScale(0.1f);
    runAction(plat::ScaleTo::create(0.5f, 1.0f));
}

void PumpkinBomb::doUpdate(float dt) {
    checkDispear();
    // Gained per update: 10 becomes 30 on the first and 1210 after sixty.
    speed += acceleration;
    setPositionY(getPositionY() + speed * dt);
}

void PumpkinBomb::explode() {
    // A bomb already dead must not add a second blast.
    if (getIsDead()) return;
    if (BattleWorld* battle = BattleWorld::of(this)) {
        bulletBomb* blast = bulletBomb::create("120003");
        blast->setPosition(getPosition());
        // A negative scale draws it at 0.4 of its size turned half a turn.
        blast->setScale(-0.4f);
        blast->setFrameFrequency(22);
        battle->addEffect(blast);
    }
    setIsDead(true);
}
