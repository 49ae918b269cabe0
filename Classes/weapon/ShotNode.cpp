#include "weapon/ShotNode.h"

#include "base/BattleWorld.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"

#include <cmath>

namespace {
bool outsideCanvas(const plat::Vec2& p, float margin) {
    return p.x < -margin || p.x > plat::kCanvasWidth + margin || p.y < -margin ||
           p.y > plat::kCanvasHeight + margin;
}
} // namespace

ShotNode::ShotNode() = default;
ShotNode::~ShotNode() = default;

bool ShotNode::init() {
    damage.setValue(2);
    return true;
}

void ShotNode::setSprite(const std::string& id, int action) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
    sprite = ResourcesManager::getInstance()->getSpriteX(id);
    if (!sprite) return;
    sprite->setAction(action);
    sprite->setPosition(0, 0);
    addChild(sprite.get());
}

void ShotNode::loadOwnSprite(const std::string& id, float spriteScale, bool stepTwice) {
    if (sprite) return;
    setSprite(id, 0);
    if (!sprite) return;
    sprite->setScale(spriteScale);
    if (stepTwice) {
        // The look's animation also runs on the scheduler, besides the frame traversal.
        VkSpriteX* look = sprite.get();
        look->schedule([look](float dt) { look->doUpdate(dt); }, 0, "shotLookStep");
    }
}

void ShotNode::checkDispear() {
    if (outsideCanvas(getPosition(), 10)) setIsDead(true);
}

void ShotNode::checkFarAway() {
    if (outsideCanvas(getPosition(), 100)) setIsDead(true);
}

plat::Rect ShotNode::getCollisionRect() const {
    plat::Rect rect;
    if (!sprite || !sprite->getCollision(0, rect)) rect = plat::Rect();
    rect.origin = rect.origin + getPosition();
    return rect;
}

float ShotNode::getCollisionWidth() const {
    plat::Rect rect;
    return sprite && sprite->getCollision(0, rect) ? rect.size.width : 0.0f;
}

void ShotNode::moveAlong(float angle, float dt) {
    const double a = angle;
    const float dx = float(double(speed) * std::cos(a) * double(dt));
    const float dy = float(double(speed) * std::sin(a) * double(dt));
    setPosition(getPositionX() + dx, getPositionY() + dy);
}
