#include "enemy/BattleShip.h"

#include "base/AudioManager.h"
#include "base/GameRandom.h"
#include "base/VkValue.h"
#include "engine/spritex/VkSpriteX.h"
#include "weapon/AngelShotEmitter.h"
#include "weapon/DartleEmitter.h"
#include "weapon/RhombusEmitter.h"

#include <algorithm>
#include <cmath>

namespace {
// Below this share of its hit points the ship shows its burning damage.
constexpr float kHeavyDamageShare = 0.35f;
// The muzzle: this far along the turret, the two barrels this far either side of its line.
constexpr float kMuzzleLength = 33;
constexpr float kBarrelSpread = 5;
// The ship's picture reaches 174 units above its position and 148 to either side: it stops and wanders low
// enough, and narrowly enough, that all of it stays under the HUD's top band and on the canvas.
constexpr float kHighestStop = 576;
} // namespace

BattleShip::BattleShip() {
    hitRect = plat::Rect(-70, -90, 140, 120);
    wanderWidth = 180;
    wanderHeight = 90;
    wanderOffsetY = -326;
    score = 80;
}

BattleShip::~BattleShip() = default;

void BattleShip::enterScene() {
    stopLine = std::min(stopLine, kHighestStop);
    AudioManager::getInstance()->playEffectMusic("music/bossComing.mp3");
    for (const plat::Vec2& p :
         {plat::Vec2(-80, -13), plat::Vec2(-32, 87), plat::Vec2(80, -13), plat::Vec2(32, 87)})
        addSpriteLook("800002", 2, p, 1);
    sprite = addSpriteLook("800002", 0, plat::Vec2(), 1);
    turret = addSpriteLook("800002", 1, plat::Vec2(), 1);
    setAimAngle(4.71f);
}

void BattleShip::setAimAngle(float a) {
    turretAngle = a;
    if (turret) turret->setRotation(a * 57.3f);
}

void BattleShip::createEmitter() {
    for (auto& gun : muzzleGuns) {
        gun = addGun<DartleEmitter>(plat::Vec2());
        if (gun) gun->setShotData("700009", 3.5f, 4, 80, 10, 1.2f);
    }
    spiralGun = addGun<AngelShotEmitter>(plat::Vec2(-90, -30));
    if (spiralGun) spiralGun->setShotData(6, 0.03f, 3.14f, 0.2f, 120, 110);
    diamondGun = addGun<RhombusEmitter>(plat::Vec2(90, -30));
    if (diamondGun) diamondGun->setShotData(3, 0.15f, 15, 5, 150);
    adjustEmtrPosition();
}

void BattleShip::adjustEmtrPosition() {
    const float a = turretAngle;
    const float sides[2] = {-1.57f, 1.57f};
    for (int i = 0; i < 2; ++i) {
        if (!muzzleGuns[i]) continue;
        muzzleGuns[i]->setPosition(kMuzzleLength * std::cos(a) + kBarrelSpread * std::cos(a + sides[i]),
                                   kMuzzleLength * std::sin(a) + kBarrelSpread * std::sin(a + sides[i]));
    }
}

void BattleShip::createHurtEff() {
    const float c = gameRandomRange(-20, 20);
    const float d = gameRandomRange(-20, 20);
    for (const plat::Vec2& p :
         {plat::Vec2(c, d), plat::Vec2(c - 50, d - 30), plat::Vec2(c + 50, -30 - d), plat::Vec2(-c, d + 50)})
        addSpriteLook("120004", 0, p, 1);
}

void BattleShip::explode() {
    AudioManager::getInstance()->playEffectMusic("music/bossBoom.mp3");
    addExplosion("120001", plat::Vec2(0, 0), 1.4f);
    addExplosion("120001", plat::Vec2(-15, -25), 1.0f);
    addExplosion("120001", plat::Vec2(10, -15), 0.7f);
    addExplosion("120001", plat::Vec2(-10, 10), 0.6f);
}

void BattleShip::turnBlue() {
    tintLook(sprite.get(), true);
    tintLook(turret.get(), true);
}

void BattleShip::turnBack() {
    tintLook(sprite.get(), false);
    tintLook(turret.get(), false);
}

void BattleShip::doUpdate(float) {
    if (moveLogic()) createEmitter();
    if (!hurtEffectShown && hp->getValue() < kHeavyDamageShare * hp->getMaxValue()) {
        hurtEffectShown = true;
        createHurtEff();
    }
}
