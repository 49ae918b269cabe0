#include "enemy/MoneyCoin.h"

#include "base/AudioManager.h"
#include "base/Global.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "player/PlayerPlane.h"

#include <cmath>

namespace {
// A coin that falls this far below the canvas bottom without homing in has missed the witch.
constexpr float kLeaveBelowY = -10;
} // namespace

MoneyCoin::MoneyCoin() = default;
MoneyCoin::~MoneyCoin() = default;

void MoneyCoin::setPlayer(PlayerPlane* p) {
    player = p;
}

void MoneyCoin::onEnter() {
    MoveItem::onEnter();
    if (!player) player = findPlayer();
    if (sprite) return;
    sprite = ResourcesManager::getInstance()->getSpriteX("1400002");
    if (!sprite) return;
    sprite->setFrameFrequency(10);
    sprite->setScale(0.5f);
    addChild(sprite.get());
}

bool MoneyCoin::checkCollide() {
    if (getIsDead() || !player) return false;
    const plat::Rect own(getPositionX() + hitRect.origin.x, getPositionY() + hitRect.origin.y,
                         hitRect.size.width, hitRect.size.height);
    if (!own.intersectsRect(player->getHitRect())) return false;
    Global::instance()->playerMoney += value;
    AudioManager::getInstance()->playEffectMusic("music/coin.mp3");
    setIsDead(true);
    return true;
}

void MoneyCoin::doUpdate(float dt) {
    if (getIsDead()) return;
    PlayerPlane* target = player.get();
    if (target && target->isDying()) {
        fast = false;
        return;
    }
    if (target) {
        if (checkCollide()) return;
        const plat::Vec2 d = target->getPosition() - getPosition();
        if (attracted) {
            speed = speed < kMaxSpeed ? speed + acceleration : kMaxSpeed;
            // Toward the middle of her hit box, which sits above her position: a fast coin aimed at her
            // position would step over the box and circle her.
            const plat::Rect box = target->getHitRect();
            heading = std::atan2(box.getMidY() - getPositionY(), box.getMidX() - getPositionX());
        } else if (!fast) {
            if (-d.y < 200) attracted = true;
        } else {
            attracted = d.x * d.x + d.y * d.y < 900;
        }
    }
    if (fast) speed = 400;
    const double step = double(speed) * dt;
    setPosition(float(getPositionX() + step * std::cos(double(heading))),
                float(getPositionY() + step * std::sin(double(heading))));
    if (!attracted && getPositionY() < kLeaveBelowY) setIsDead(true);
}
