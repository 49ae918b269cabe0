/*
 * Builds the title-screen figure from four child pictures and moves it with one scheduled step
 * that has two phases. Entering resets the glide and schedules the step; each call then pushes the
 * whole node right until the speed is used up. That moment starts the idle actions once, and later
 * calls only change the glow's opacity. Pictures that fail to load leave null members, which the
 * later phases skip.
 */
#include "menu/WitchPlayer.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "plat/Actions.h"
#include "plat/Sprite.h"

namespace {
const char* const kStepKey = "WitchPlayer::step";
// At 3 seconds a bob, 10000 repeats last more than eight hours.
constexpr unsigned kForever = 10000;
} // namespace

WitchPlayer::WitchPlayer() = default;
WitchPlayer::~WitchPlayer() = default;

bool WitchPlayer::init() {
    return plat::Node::init();
}

void WitchPlayer::onEnter() {
    plat::Node::onEnter();
    ResourcesManager* resources = ResourcesManager::getInstance();
    if (plat::Sprite* glow = plat::Sprite::create("r1/1000002.png")) {
        glow->setPosition(-10, 150);
        glow->setOpacity(255);
        glow->setBlendFunc(plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA});
        addChild(glow, 21);
        glow_ = glow;
    }
    if (VkSpriteX* companion = resources->getSpriteX("1000005")) {
        companion->setPosition(130, 2900);
        addChild(companion, 0);
        companionB_ = companion;
    }
    if (plat::Sprite* figure = plat::Sprite::create("fengmian/renwu.png")) {
        figure->setPosition(-10, 300);
        addChild(figure, 21);
        figure_ = figure;
    }
    if (VkSpriteX* companion = resources->getSpriteX("1000004")) {
        companion->setPosition(-130, 1700);
        addChild(companion, 0);
        companionA_ = companion;
    }
    glideDone_ = false;
    glideSpeed_ = 25;
    schedule([this](float dt) { step(dt); }, 0, kStepKey);
}

void WitchPlayer::onExit() {
    unschedule(kStepKey);
    plat::Node::onExit();
}

void WitchPlayer::step(float) {
    if (glideDone_) {
        changeVisiable();
        return;
    }
    // The speed drops before the move: the first step adds 24.34, the 37th 0.58, and the 38th
    // finds -0.08 and ends the glide, about 461 units from the start. The loss is per call and
    // ignores the elapsed time, so the frame rate sets how long the glide takes.
    glideSpeed_ -= 0.66f;
    if (glideSpeed_ > 0) {
        setPositionX(getPositionX() + glideSpeed_);
    } else {
        glideDone_ = true;
        randomMove();
    }
}

void WitchPlayer::randomMove() {
    if (figure_) {
        auto* bob = plat::Sequence::create(
            {plat::MoveBy::create(1.5f, plat::Vec2(0, -30)), plat::MoveBy::create(1.5f, plat::Vec2(0, 30))});
        figure_->runAction(plat::Repeat::create(bob, kForever));
    }
    if (companionA_) {
        // The two jumps cancel out sideways, so the repeats do not drift.
        auto* hop = plat::Sequence::create({plat::JumpBy::create(3.7f, plat::Vec2(25, 0), 30, 1),
                                            plat::JumpBy::create(3.7f, plat::Vec2(-25, 0), -30, 1)});
        companionA_->runAction(plat::Repeat::create(hop, kForever));
    }
    if (companionB_) {
        auto* hop = plat::Sequence::create({plat::JumpBy::create(3.4f, plat::Vec2(40, 0), 24, 1),
                                            plat::JumpBy::create(3.4f, plat::Vec2(-40, 0), -24, 1)});
        companionB_->runAction(plat::Repeat::create(hop, kForever));
    }
}

void WitchPlayer::changeVisiable() {
    if (!glowRising_) {
        // Falling from 255 to 100 takes 52 calls and rising back 78. The clamps keep the value
        // within what the byte cast below can hold.
        glowOpacity_ -= 3;
        if (glowOpacity_ <= 100) {
            glowOpacity_ = 100;
            glowRising_ = true;
        }
    } else {
        glowOpacity_ += 2;
        if (glowOpacity_ >= 255) {
            glowOpacity_ = 255;
            glowRising_ = false;
        }
    }
    if (glow_) glow_->setOpacity(static_cast<uint8_t>(glowOpacity_));
}
