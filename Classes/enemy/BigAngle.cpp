/*
 * Builds a boss that descends, wanders and may change shape, with phase as the state that ties it
 * together. Phase 0 is the first shape, phase 1 waits for the shape-change animation, and phase 2
 * fires from the two hidden guns. enterScene makes the looks, and doUpdate then drives everything:
 * the frame in which moveLogic reports arrival arms the first guns, and the hit points decide the
 * shape change and the wounds. The skeleton and the guns may be missing, so the code tests them
 * before use.
 */
#include "enemy/BigAngle.h"

#include "base/AudioManager.h"
#include "base/BattleWorld.h"
#include "base/GameRandom.h"
#include "base/VkValue.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "module/bone2d/node/BonySprite.h"
#include "weapon/AngelShotEmitter.h"
#include "weapon/DartleEmitter.h"
#include "weapon/DisorderGun.h"
#include "weapon/DispersonEmitter.h"
#include "weapon/SingleEmitter.h"

#include <algorithm>

namespace {
const char* const kSkeleton = "bigAngle";
const char* const kShapeChange = "shapeChange";
// At or below this share of its hit points the angel changes its shape (from table 50 on).
constexpr float kShapeChangeShare = 0.5f;
// Below this share it shows its wounds.
constexpr float kHeavyDamageShare = 0.35f;
// Her wings reach 230 units above her position and her side lanterns 237 to either side at her scale: she
// stops and sways low enough, and little enough, that all of her stays under the HUD's top band and on the
// canvas.
constexpr float kHighestStop = 520;
} // namespace

BigAngle::BigAngle() {
    // Relative to the position: x runs from -150 to 150 and y from -120 to 180. getWorldHitRect
    // adds positions only, so the 0.85 scale set in enterScene does not shrink it.
    hitRect = plat::Rect(-150, -120, 300, 300);
    wanderWidth = 4;
    wanderHeight = 60;
    wanderOffsetY = -367;
    score = 200;
}

BigAngle::~BigAngle() = default;

void BigAngle::enterScene() {
    phase = 0;
    // A larger y is higher up, so this only lowers a stop line: 600 becomes 520, while 400 stays.
    // A stop line set after this point is not capped.
    stopLine = std::min(stopLine, kHighestStop);
    AudioManager::getInstance()->playEffectMusic("music/bossComing.mp3");
    sprite = addSpriteLook("2400001", 0, plat::Vec2(), 1);
    addSpriteLook("2400001", 1, plat::Vec2(-252, -35), 1);
    addSpriteLook("2400001", 1, plat::Vec2(252, -35), 1);
    body = addSkeletonLook(kSkeleton, "shape1", 1);
    // Every later animation of the body plays once too and holds its last pose.
    if (body) body->setPlayAnimationOnce(true);
    setScale(0.85f);
}

// Runs on arrival rather than in enterScene, so that she has no guns during the descent.
// m_attackTime is read here, which means setAttackTime must have been called before she arrives.
void BigAngle::initWeapons() {
    for (const float x : {-110.0f, 110.0f}) {
        DispersonEmitter* ring = addGun<DispersonEmitter>(plat::Vec2(x, 60));
        if (!ring) continue;
        ring->shotSpriteId = "700003";
        ring->startAngle = 0;
        ring->endAngle = 6.28f;
        ring->restTimer = 2;
        ring->volleysPerBurst = 1;
        ring->volleysLeft = 1;
        ring->restInterval = m_attackTime;
        ring->shotSpeed = 140;
        ring->shotScale = 1.1f;
    }
    // Drawn once before the loop, so both sides get the same kind of gun.
    usesDisorderGuns = gameRandomRange(0, 4) < 2;
    for (const float x : {-170.0f, 170.0f}) {
        if (usesDisorderGuns) {
            if (DisorderGun* spray = addGun<DisorderGun>(plat::Vec2(x, -55)))
                spray->setShotData("700009", m_attackTime, 70, 120, 0, 1.2f);
        } else if (AngelShotEmitter* spiral = addGun<AngelShotEmitter>(plat::Vec2(x, -55))) {
            spiral->setShotData(m_attackTime, 0.02f, 3.14f, 0.2f, 120, 120);
        }
    }
    for (const float x : {-45.0f, 45.0f})
        if (DartleEmitter* aimed = addGun<DartleEmitter>(plat::Vec2(x, -100)))
            aimed->setShotData("700009", m_attackTime, 7, 60, 10, 1);
}

// Called on the step into phase 2. The timer starts at a full interval, so the first shot comes
// one attack time after the shape change, from the left gun.
void BigAngle::createHideWeapon() {
    leftHiddenGun = addGun<SingleEmitter>(plat::Vec2(-90, -120));
    rightHiddenGun = addGun<SingleEmitter>(plat::Vec2(90, -120));
    sonMotherTimer = m_attackTime;
    sonMotherInterval = m_attackTime;
    useLeftGun = true;
}

// One random shift is shared by all five wounds, which keeps their arrangement: with r1 = 10 and
// r2 = -5 the first lands at (-170, -25).
void BigAngle::createHurtEff() {
    const float r1 = gameRandomRange(-20, 20);
    const float r2 = gameRandomRange(-20, 20);
    for (const plat::Vec2& d : {plat::Vec2(-180, -20), plat::Vec2(-30, -20), plat::Vec2(140, -15),
                                plat::Vec2(-100, -60), plat::Vec2(0, -50)})
        addSpriteLook("120004", 0, plat::Vec2(r1 + d.x, r2 + d.y), 1);
}

void BigAngle::explode() {
    AudioManager::getInstance()->playEffectMusic("music/bossBoom.mp3");
    addExplosion("120001", plat::Vec2(0, 0), 1.6f);
    addExplosion("120001", plat::Vec2(-25, -33), 1.2f);
    addExplosion("120001", plat::Vec2(20, -15), 0.9f);
    addExplosion("120001", plat::Vec2(-10, 20), 0.5f);
    addExplosion("120001", plat::Vec2(0, -40), 0.7f);
}

void BigAngle::turnBlue() {
    tintLook(body.get(), true);
}

void BigAngle::turnBack() {
    tintLook(body.get(), false);
}

// Any override from 0 up wins, and a negative one hands back to the battle. Outside a battle the
// result is 0, which can't pass kShapeChangeTable.
int BigAngle::getTableCounter() const {
    if (tableCounterOverride >= 0) return tableCounterOverride;
    BattleWorld* battle = BattleWorld::of(this);
    return battle ? battle->getWaveNumber() : 0;
}

// Compares animation pointers, so it relies on the resource manager returning the same object that
// the body is playing.
bool BigAngle::isPlayingShapeChange() const {
    if (!body || !body->getAnimation()) return false;
    return body->getAnimation() ==
           ResourcesManager::getInstance()->getBone2DAnimation(kSkeleton, kShapeChange);
}

void BigAngle::doUpdate(float dt) {
    if (moveLogic()) initWeapons();
    // Arrival is not a condition, so the change can start during the descent. With a maximum of
    // 1000 it starts at 500 hit points or fewer.
    if (phase == 0 && getTableCounter() > kShapeChangeTable &&
        hp->getValue() <= kShapeChangeShare * hp->getMaxValue()) {
        phase = 1;
        if (body) body->setAnimation(kShapeChange);
    }
    // Without its skeleton or the animation the shape change is over at once.
    if (phase == 1) {
        // The order of the tests matters: isPlayingShapeChange is true only with a body, so
        // getPlayCount is never reached on null. This also runs in the frame that sets phase 1, so
        // a missing animation leads straight to phase 2.
        if (!isPlayingShapeChange() || body->getPlayCount() > 0) {
            if (body) body->setAnimation("shape2");
            phase = 2;
            createHideWeapon();
        }
    } else if (phase == 2) {
        sonMotherTimer -= dt;
        if (sonMotherTimer <= kTimerDone) {
            sonMotherTimer = sonMotherInterval;
            if (SingleEmitter* gun = (useLeftGun ? leftHiddenGun : rightHiddenGun).get())
                gun->emitSonMotherShot();
            // The side switches even when the gun is missing, so the other gun keeps its rhythm of
            // every second interval.
            useLeftGun = !useLeftGun;
        }
    }
    if (!hurtEffectShown && hp->getValue() < kHeavyDamageShare * hp->getMaxValue()) {
        hurtEffectShown = true;
        createHurtEff();
    }
}
