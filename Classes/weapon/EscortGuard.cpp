/*
 * Steers an escort between two modes, chosen by move() each frame: flying toward returnPoint()
 * with growing speed, or gliding at random inside the station box. Both modes share moveSpeed and
 * moveAngle. Subclasses supply the box and the points, and call enterBattle() to get the look, the
 * player and the starting place.
 */
#include "weapon/EscortGuard.h"

#include "base/BattleWorld.h"
#include "base/GameRandom.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"

#include <cmath>

EscortGuard::EscortGuard() = default;
EscortGuard::~EscortGuard() = default;

void EscortGuard::enterBattle(const std::string& spriteId) {
    // Entering again must not add a second look or throw the guard back to its start.
    if (entered) return;
    entered = true;
    sprite = ResourcesManager::getInstance()->getSpriteX(spriteId);
    if (sprite) addChild(sprite.get());
    if (!player) {
        if (BattleWorld* battle = BattleWorld::of(this)) player = battle->getPlayerNode();
    }
    if (player) setPosition(startPoint(player->getPosition()));
}

void EscortGuard::showAction(int action) {
    if (sprite) sprite->setAction(action);
}

void EscortGuard::move() {
    // A guard that entered before the battle had its player picks her up as soon as she is there.
    if (!player) {
        if (BattleWorld* battle = BattleWorld::of(this)) player = battle->getPlayerNode();
        if (!player) return;
    }
    if (following) {
        if (isNearPlayer()) {
            following = false;
            // Zero speed makes the next randomMove() pick a new heading instead of gliding on at
            // flight speed.
            moveSpeed = 0;
        } else {
            followPlayer();
        }
    } else if (isNearPlayer()) {
        randomMove();
    } else {
        // Only the mode changes here; the flight begins on the next frame with the glide's
        // remaining speed.
        following = true;
    }
}

bool EscortGuard::isNearPlayer() const {
    if (!player) return false;
    const plat::Vec2 origin = stationOrigin(player->getPosition());
    return plat::Rect(origin.x, origin.y, stationWidth, stationHeight).containsPoint(getPosition());
}

void EscortGuard::followPlayer() {
    if (!player) return;
    if (moveSpeed < 20) moveSpeed += 0.1f;
    const plat::Vec2 goal = returnPoint(player->getPosition());
    moveAngle = std::atan2(goal.y - getPositionY(), goal.x - getPositionX());
    setPosition(getPositionX() + moveSpeed * std::cos(moveAngle),
                getPositionY() + moveSpeed * std::sin(moveAngle));
}

void EscortGuard::randomMove() {
    if (moveSpeed <= 0.0001f) {
        moveAngle = gameRandomRange(0, 6.28f);
        moveSpeed = 1;
    }
    // A glide starting at 1 lasts about 100 steps and covers roughly 50 units.
    moveSpeed -= 0.01f;
    setPosition(getPositionX() + moveSpeed * std::cos(moveAngle),
                getPositionY() + moveSpeed * std::sin(moveAngle));
}
