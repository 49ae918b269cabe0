/*
 * Supplies the behaviour that the enemy kinds build on. init allocates the hit points, which later
 * methods use without a null test, and onEnter starts the frame counter and lets the kind build
 * its looks. A kind's own step calls moveLogic, which descends to the stop line and then wanders
 * from point to point. Hits come in through collideBullet, which lowers the hit points and marks
 * the enemy dead, while addHurtEff sets two counters that countTimer runs down.
 */
#include "enemy/EnemyObj.h"

#include "base/AudioManager.h"
#include "base/BattleWorld.h"
#include "base/GameRandom.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "enemy/ItemDropData.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/node/BonySprite.h"
#include "weapon/ShotNode.h"
#include "weapon/bulletBomb.h"

#include "plat/Log.h"

namespace {
const char* const kCountTimerKey = "EnemyObj::countTimer";
// Frames during which a second spark and tint wait after a hit.
constexpr int kHurtPauseFrames = 5;
} // namespace

EnemyObj::EnemyObj() = default;
EnemyObj::~EnemyObj() = default;

bool EnemyObj::init() {
    hp = std::make_unique<VkValue>();
    dropData = ItemDropData::create();
    return true;
}

void EnemyObj::addEffect(Effect* effect) {
    if (!effect) return;
    if (BattleWorld* battle = BattleWorld::of(this)) {
        battle->addEffect(effect);
    } else if (getParent()) {
        getParent()->addChild(effect);
    }
}

plat::Rect EnemyObj::getWorldHitRect() const {
    // hitRect is stored relative to the enemy, so its position is added here; the node's scale
    // plays no part.
    plat::Vec2 origin = hitRect.origin + getPosition();
    if (addsLayerOffset()) {
        if (BattleWorld* battle = BattleWorld::of(this)) origin = origin + battle->getWorldOrigin();
    }
    return plat::Rect(origin.x, origin.y, hitRect.size.width, hitRect.size.height);
}

bool EnemyObj::collideBullet(ShotNode* shot) {
    if (!shot || getIsDead()) return false;
    if (!getWorldHitRect().intersectsRect(shot->getCollisionRect()) || !isInViewPoint()) return false;
    // A shot without a damage value still counts as a hit; it just takes nothing off.
    if (VkValue* damage = shot->getDamage()) hp->subValue(damage->getValue());
    if (hp->getValue() <= 0) setIsDead(true);
    return true;
}

bool EnemyObj::isInViewPoint() const {
    const plat::Vec2& p = getPosition();
    // Only the position is tested, with a margin around the canvas, so an enemy whose rectangle
    // overlaps the edge can still be out of reach.
    return p.y <= plat::kCanvasHeight + 50 && p.y >= -40 && p.x <= plat::kCanvasWidth + 40 && p.x >= -30;
}

void EnemyObj::randomTermini() {
    const float cx = plat::kCanvasWidth / 2;
    const float cy = plat::kCanvasHeight + wanderOffsetY;
    wanderPoint.x = gameRandomRange(cx - wanderWidth / 2, cx + wanderWidth / 2);
    wanderPoint.y = gameRandomRange(cy - wanderHeight / 2, cy + wanderHeight / 2);
    const plat::Vec2 d = wanderPoint - getPosition();
    const float distance = d.length();
    // Already on the point: the old velocity stays, and the division by zero below is avoided.
    if (distance == 0) return;
    const float s = gameRandomRange(0.4f, 0.8f);
    // Dividing by the distance leaves only the direction. For an offset of (30, 40) the distance
    // is 50, and s = 0.5 gives a step of (0.3, 0.4).
    wanderVX = s * d.x / distance;
    wanderVY = s * d.y / distance;
}

bool EnemyObj::isArrive() const {
    const plat::Vec2 d = wanderPoint - getPosition();
    // Within 10 units, compared as squares to save the root. The steps from randomTermini are at
    // most 0.8 long, so they can't jump over this circle.
    return d.x * d.x + d.y * d.y <= 100;
}

void EnemyObj::moveToTermini() {
    if (isArrive()) randomTermini();
    setPosition(getPositionX() + wanderVX, getPositionY() + wanderVY);
}

bool EnemyObj::moveLogic() {
    if (arrived) {
        moveToTermini();
        return false;
    }
    setPositionY(getPositionY() - Global::instance()->getLandMoveSpeed());
    // Exactly on the stop line still counts as descending; arrival needs a position below it.
    if (getPositionY() >= stopLine) return false;
    arrived = true;
    // Chosen before returning, so that the next frame's moveToTermini already has a target and a
    // velocity.
    randomTermini();
    return true;
}

void EnemyObj::addHurtEff(const plat::Vec2& p) {
    hurtFreeFrames = kHurtPauseFrames;
    // A running tint is left to finish instead of being restarted.
    if (tintFrames < 1) {
        turnBlue();
        tintFrames = kHurtPauseFrames;
    }
    bulletBomb* spark = bulletBomb::create(gameRandomRange(0, 4) <= 2 ? "120007" : "120008");
    if (!spark) return;
    spark->setPosition(p.x, p.y + 25);
    spark->setRotation(90);
    addEffect(spark);
}

void EnemyObj::countTimer(float) {
    if (hurtFreeFrames > 0) --hurtFreeFrames;
    if (tintFrames > 0) {
        --tintFrames;
        // Called only on the step from 1 to 0, so the looks are reset once for each tint and not
        // in every idle frame.
        if (tintFrames == 0) turnBack();
    }
}

void EnemyObj::explode() {
    addExplosion("120003", plat::Vec2(), 1.0f, 17);
    AudioManager::getInstance()->playEffectMusic("music/enemyBoom.mp3");
}

void EnemyObj::addExplosion(const std::string& id, const plat::Vec2& offset, float scale, float frequency) {
    bulletBomb* bomb = bulletBomb::create(id);
    if (!bomb) return;
    // The effect joins the battle layer or the parent, not the enemy, so it needs the enemy's
    // position added and doesn't vanish with it.
    bomb->setPosition(getPosition() + offset);
    bomb->setScale(scale);
    if (frequency > 0) bomb->setFrameFrequency(frequency);
    addEffect(bomb);
}

BonySprite* EnemyObj::addSkeletonLook(const std::string& name, const std::string& animation, float scale) {
    BonySprite* look = ResourcesManager::getInstance()->getSpine2D(name);
    if (!look) return nullptr;
    look->setScale(scale);
    addChild(look);
    look->setAnimation(animation);
    return look;
}

VkSpriteX* EnemyObj::addSpriteLook(const std::string& id, int action, const plat::Vec2& offset, float scale) {
    VkSpriteX* look = ResourcesManager::getInstance()->getSpriteX(id);
    if (!look) return nullptr;
    look->setAction(action);
    look->setPosition(offset);
    look->setScale(scale);
    addChild(look);
    return look;
}

void EnemyObj::tintLook(plat::Node* look, bool hurt) {
    if (look) look->setColor(hurt ? plat::Color3B{255, 160, 160} : plat::Color3B{255, 255, 255});
}

void EnemyObj::setMaxHp(float maximum) {
    if (maximum <= 0) {
        plat::log("EnemyObj::setMaxHp ~~ maximum hit points %f of enemy type %d raised to 1", maximum,
                  enemyType);
        maximum = 1;
    }
    // The new maximum goes in before the refill, so that the refill is measured against it.
    hp->setMaxValue(maximum);
    hp->fullValue();
}

void EnemyObj::setDropData(ItemDropData* data) {
    if (data) dropData = data;
}

void EnemyObj::onEnter() {
    plat::Node::onEnter();
    arrived = false;
    hurtFreeFrames = 0;
    tintFrames = 0;
    schedule([this](float dt) { countTimer(dt); }, 0, kCountTimerKey);
    // Entering the scene again restarts the descent and the counters, but must not add a second
    // set of looks.
    if (!lookLoaded) {
        lookLoaded = true;
        enterScene();
    }
}

void EnemyObj::update(float dt) {
    if (getIsDead()) return;
    plat::Node::update(dt);
}
