/*
 * Runs a boss that summons three enemies in turn and then attacks with its mouth. doUpdate counts
 * two timers down through attackLogic, which calls setState whenever the attack timer runs out.
 * setState picks its action from attackStep, not from its argument, and moves attackStep through
 * 0, 1, 2, 3 and then 10, where it stays. Entering the scene makes the first such call, so one
 * enemy is summoned before any update.
 */
#include "enemy/GreenDragon.h"

#include "base/AudioManager.h"
#include "base/BattleWorld.h"
#include "enemy/EvilBear.h"
#include "enemy/Pudding.h"
#include "enemy/SmallDaimon.h"
#include "module/bone2d/node/BonySprite.h"
#include "weapon/SingleEmitter.h"
#include "weapon/Weapon.h"

#include "plat/Actions.h"
#include "plat/Log.h"

#include <algorithm>

namespace {
// Seconds between the opening summons.
constexpr float kOpeningStepTime = 1.0f;
// The step number once the opening is over.
constexpr int kMouthPhase = 10;
// The dragon's wings reach 166 units above its position and 214 to either side: it stops and wanders low
// enough, and narrowly enough, that all of it stays under the HUD's top band and on the canvas.
constexpr float kHighestStop = 584;
} // namespace

GreenDragon::GreenDragon() {
    hitRect = plat::Rect(-150, -120, 300, 300);
    wanderWidth = 40;
    wanderHeight = 60;
    wanderOffsetY = -303;
    score = 500;
}

GreenDragon::~GreenDragon() = default;

void GreenDragon::enterScene() {
    // Can only lower the line: a stop line of 700 becomes 584, while one of 500 stays.
    stopLine = std::min(stopLine, kHighestStop);
    AudioManager::getInstance()->playEffectMusic("music/bossComing.mp3");
    mouthInterval = m_attackTime;
    body = addSkeletonLook("dragon", "wait", 1);
    mouthGun = addGun<SingleEmitter>(plat::Vec2(0, -120));
    // Comes last because this call already plays an attack animation, which playOnce drops while
    // there is no body.
    setState(1);
}

void GreenDragon::playOnce(const std::string& animation) {
    if (!body) return;
    body->setPlayAnimationOnce(true);
    body->setAnimation(animation);
}

void GreenDragon::attackLogic(float dt) {
    if (attackTimer <= kTimerDone) {
        // The full attack time goes in before setState so that an opening step can shorten it to
        // one second; in the other order the summons would come m_attackTime apart.
        attackTimer = m_attackTime;
        setState(4);
    } else if (body && body->getPlayAnimationOnce() && body->getPlayCount() > 0) {
        body->setPlayAnimationOnce(false);
        body->setAnimation("wait");
    }
    attackTimer -= dt;
    mouthTimer -= dt;
}

void GreenDragon::setState(int s) {
    state = s;
    const int step = attackStep;
    // The mouth timer has been running down from 0 since entry, so it is already due when step 3
    // is reached, about three seconds in. After that both timers restart in the same call and run
    // out together, as long as m_attackTime keeps the value copied on entering.
    const bool mouthReady = step > 2 && mouthTimer <= kTimerDone;
    if (mouthReady) mouthTimer = mouthInterval;
    if (step == 0) {
        plat::log(" Dragon_Normal");
        attackStep = 1;
        attackTimer = kOpeningStepTime;
        playOnce("attackLeft");
        asoilPudding();
        return;
    }
    if (step == 1) {
        plat::log(" Dragon_RightAtt");
        attackStep = 2;
        attackTimer = kOpeningStepTime;
        playOnce("attackRight");
        asoilDaimon();
        return;
    }
    if (step == 2) {
        attackStep = 3;
        summon(EvilBear::create(), rightSpawnOffset);
        attackTimer = kOpeningStepTime;
    } else {
        attackStep = kMouthPhase;
    }
    if (mouthReady) {
        playOnce("attackMouth");
        mouthAttack();
    }
}

void GreenDragon::asoilPudding() {
    summon(Pudding::create(), leftSpawnOffset);
}

void GreenDragon::asoilDaimon() {
    summon(SmallDaimon::create(), rightSpawnOffset);
}

void GreenDragon::mouthAttack() {
    if (mouthGun) mouthGun->emitDragonShot();
}

void GreenDragon::summon(EnemyObj* enemy, const plat::Vec2& offset) {
    if (!enemy) return;
    enemy->setPosition(getPosition() + offset);
    enemy->setStopLine(plat::kCanvasHeight - kSummonStopBelowTop);
    enemy->setMaxHp(kSummonHp);
    enemy->setScale(0.05f);
    // Outside a battle the enemy becomes a sibling of the dragon, so the position worked out from
    // the dragon's own still fits.
    if (BattleWorld* battle = BattleWorld::of(this)) {
        battle->addEnemy(enemy);
    } else if (getParent()) {
        getParent()->addChild(enemy);
    }
    enemy->runAction(plat::ScaleTo::create(1.0f, 1.0f));
}

void GreenDragon::explode() {
    // The common enemy explosion, with the boss's own sound instead of the small one.
    addExplosion("120003", plat::Vec2(), 1.0f, 17);
    AudioManager::getInstance()->playEffectMusic("music/bossBoom.mp3");
}

void GreenDragon::turnBlue() {
    tintLook(body.get(), true);
}

void GreenDragon::turnBack() {
    tintLook(body.get(), false);
}

void GreenDragon::doUpdate(float dt) {
    attackLogic(dt);
    moveLogic();
}
