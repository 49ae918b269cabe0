/*
 * Puts off the sprite lookup until the node enters the scene, then polls the sprite on each update
 * to decide when the effect is dead.
 */
#include "weapon/bulletBomb.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"

bulletBomb::bulletBomb() = default;
bulletBomb::~bulletBomb() = default;

bool bulletBomb::init(const std::string& id) {
    spriteId = id;
    return true;
}

void bulletBomb::onEnter() {
    Effect::onEnter();
    if (entered) return;
    // Set before the lookup, so entering again neither adds a second child nor retries an id that
    // was not found.
    entered = true;
    sprite = ResourcesManager::getInstance()->getSpriteX(spriteId);
    if (!sprite) return;
    sprite->setPosition(0, 0);
    if (frameFrequency > 0) sprite->setFrameFrequency(frameFrequency);
    addChild(sprite.get());
}

void bulletBomb::setFrameFrequency(float f) {
    frameFrequency = f;
    if (sprite && f > 0) sprite->setFrameFrequency(f);
}

void bulletBomb::doUpdate(float dt) {
    // Without a look there is nothing to wait for.
    if (!sprite || sprite->isFinalFrame()) setIsDead(true);
}
