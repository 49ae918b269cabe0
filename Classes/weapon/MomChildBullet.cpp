#include "weapon/MomChildBullet.h"

#include "base/BattleWorld.h"
#include "weapon/AngleShot.h"

void MomChildBullet::doUpdate(float dt) {
    checkDispear();
    if (getPositionY() <= bottomLine) explode();
    setPosition(getPositionX() + velocityX * dt, getPositionY() - velocityY * dt);
}

void MomChildBullet::explode() {
    // A shot that already burst (blocked and then reaching its line in the same frame) bursts only once.
    if (getIsDead()) return;
    setIsDead(true);
    BattleWorld* battle = BattleWorld::of(this);
    if (!battle) return;
    for (int ring = 1; ring <= ringCount; ++ring) {
        float a = 0;
        for (int i = 0; i < 21; ++i) {
            AngleShot* shot = AngleShot::create();
            shot->setPosition(getPosition());
            shot->setAngle(a);
            battle->addEnemyShot(shot);
            shot->setSpeed(30.0f * ring + 50);
            shot->setSprite(childSpriteId, childAction);
            a = float(double(a) + 0.3);
        }
    }
}
