#include "weapon/ShotNode.h"

#include "base/BattleWorld.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/ShotPool.h"

#include <cmath>

namespace {
bool outsideCanvas(const plat::Vec2& p, float margin) {
    return p.x < -margin || p.x > plat::kCanvasWidth + margin || p.y < -margin ||
           p.y > plat::kCanvasHeight + margin;
}
} // namespace

ShotNode::ShotNode() = default;
ShotNode::~ShotNode() = default;

ShotNode* ShotNode::create() {
    return ShotPool::make<ShotNode>();
}

bool ShotNode::init() {
    damage.setValue(2);
    return true;
}

void ShotNode::onLastRelease() {
    if (!pool || !pool->hasRoom()) {
        Node::onLastRelease();
        return;
    }
    // The look goes back with the shot only when nothing but the shot holds it, so nobody sees it change.
    plat::RefPtr<VkSpriteX> look;
    if (sprite && sprite->getParent() == this && sprite->getReferenceCount() == 2) {
        look = std::move(sprite);
        // Out of the scene already: what the look still runs stops as it would with the look.
        look->cleanup();
        detachChild(look.get());
    } else if (!sprite && spareLook) {
        look = std::move(spareLook);
    }
    ShotPool* const keeper = pool;
    // Destroyed as a shot always is, at its last release; only its memory stays with the pool.
    this->~ShotNode();
    keeper->take(this, std::move(look));
}

void ShotNode::setSprite(std::string_view id, int action) {
    if (sprite) sprite->removeFromParentAndCleanup(true);
    sprite = lookFor(id);
    if (!sprite) return;
    sprite->setAction(action);
    sprite->setPosition(0, 0);
    addChild(sprite.get());
}

plat::RefPtr<VkSpriteX> ShotNode::lookFor(std::string_view id) {
    SPXData* const data = pool ? pool->dataFor(id) : nullptr;
    if (data && spareLook && spareLook->renew()) {
        if (spareLook->getData() != data) spareLook->setData(data);
        return std::move(spareLook);
    }
    spareLook.reset();
    // The registry's own way also logs an id it does not know.
    if (!data) return ResourcesManager::getInstance()->getSpriteX(std::string(id));
    return VkSpriteX::createSpriteX(data);
}

void ShotNode::loadOwnSprite(const char* id, float spriteScale, bool stepTwice) {
    if (sprite) return;
    setSprite(id, 0);
    if (!sprite) return;
    sprite->setScale(spriteScale);
    if (stepTwice) {
        // The look's animation also runs on the scheduler, besides the frame traversal.
        static const std::string kLookStepKey = "shotLookStep";
        sprite->scheduleStep(kLookStepKey);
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
