/*
 * Runs the battle's pause menu as a small state machine stepped by doUpdate. build places the
 * layer above the canvas, it drops to its open height, and resume sends it back up into a
 * countdown whose end calls the return command and marks the layer dead. Quitting bypasses the
 * countdown and goes straight to the quit command or the start screen. Both endings share the
 * finished flag, so once one has run the other does nothing.
 */
#include "menu/GameMenuLayer.h"

#include "base/AudioManager.h"
#include "base/Global.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "menu/ScreenFlow.h"
#include "plat/Director.h"
#include "plat/Log.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkSpxButton.h"

#include <algorithm>
#include <string>

namespace {
constexpr float W = plat::kCanvasWidth;
constexpr float H = plat::kCanvasHeight;
constexpr int kSoundOnLook = 7;
constexpr int kSoundOffLook = 8;
constexpr float kDropStep = 20;
constexpr float kLeaveStep = 30;
constexpr float kCountdownStartScale = 2;
constexpr float kCountdownShrink = 0.1f;
// Above the canvas: where the panel starts and where it has left to.
constexpr float kOutY = H + 100;
// The row of the run's score and the best score under the buttons, relative to the panel.
constexpr float kScoresY = -104;
constexpr float kScoresColumn = 100;
constexpr float kDigitSpacing = 30;
constexpr float kDigitScale = 0.6f;
} // namespace

GameMenuLayer::GameMenuLayer() = default;
GameMenuLayer::~GameMenuLayer() = default;

void GameMenuLayer::onEnter() {
    VkUILayer::onEnter();
    // Entering the scene again keeps the existing widgets and the current state; only the update
    // is scheduled anew.
    if (!built) {
        built = true;
        build();
        plat::log("battle: paused");
    }
    scheduleUpdate();
}

void GameMenuLayer::onExit() {
    unscheduleUpdate();
    VkUILayer::onExit();
}

void GameMenuLayer::build() {
    setIsShieldEvent(true);
    setIsShieldUpDate(true);
    setIsShieldVisit(true);
    setPosition(W / 2, kOutY);

    ResourcesManager* resources = ResourcesManager::getInstance();
    panel = resources->getSpriteX("4000005");
    if (panel) {
        panel->setAction(0);
        addChild(panel.get(), -1);
    }
    // Gives null when the button cannot be created, so later uses of the sound button and the
    // hiding loop check for it. The tag is what gameMenuBtnClick receives to tell the buttons
    // apart.
    auto makeButton = [&](const char* id, int look, int tag, float x, float y) -> VkSpxButton* {
        VkSpxButton* button = VkSpxButton::createVkSpxButton(resources->getSpriteX(id), look, look);
        if (!button) return nullptr;
        button->registerListener(this, &GameMenuLayer::gameMenuBtnClick, intptr_t(tag));
        button->setPosition(x, y);
        addChildWidget(button, 1);
        return button;
    };
    showRunScores();
    resumeButton = makeButton("4000005", 1, kTagResume, -100, 0);
    setBackButton(resumeButton.get());
    setDefaultFocus(resumeButton.get());
    soundButton = makeButton("1000008", 3, kTagSound, 147, 130);
    quitButton = makeButton("4000005", 2, kTagQuit, 100, 0);

    // The switch shows what the audio switch really is, whatever a load left in key 3.
    soundOn = AudioManager::getInstance()->getIsAudioOpen();
    if (soundButton) {
        soundIcon = resources->getSpriteX("1000008");
        if (soundIcon) {
            soundIcon->setAction(soundOn ? kSoundOnLook : kSoundOffLook);
            soundIcon->setFrame(0);
            soundButton->addChild(soundIcon.get(), 1);
        }
    }
    setState(kStateDropping);
}

void GameMenuLayer::showRunScores() {
    if (!panel) return;
    // The run's score so far and the best to beat, each centred in its half of the panel's lower row.
    const int score = Global::instance()->getScore();
    // With 800 stored and 950 scored so far, 950 is shown as the best.
    const int best = std::max(VkXml::sharedXml()->duQvShuJv(EventKey::kBestScore), score);
    auto centred = [this](int value, float x) {
        // Digits end up 30 * 0.6 = 18 apart. A score of 1250 in the left column starts at -100 - 3
        // * 18 / 2 = -127, which centres its four digits on -100. A negative value is measured as
        // one digit.
        const float step = kDigitSpacing * kDigitScale;
        const int digits = int(std::to_string(std::max(value, 0)).size());
        VkNumber* number = VkNumber::create();
        number->initNumber("1300003", x - (digits - 1) * step / 2, kScoresY, kDigitSpacing,
                           VkNumber::kGrowRight, value);
        number->setScale(kDigitScale);
        number->updateScore(value);
        panel->addChild(number, 1);
        return number;
    };
    scoreDisplay = centred(score, -kScoresColumn);
    bestDisplay = centred(best, kScoresColumn);
}

void GameMenuLayer::gameMenuBtnClick(plat::Node* sender, intptr_t tag) {
    switch (tag) {
    case kTagResume:
        // Resume also works while the panel is still dropping. Presses during leaving or counting
        // are ignored, so the countdown cannot be restarted.
        if (getState() == kStateDropping || getState() == kStateOpen) setState(kStateLeaving);
        break;
    case kTagQuit:
        if (finished) return;
        // Set before the command runs: a second press does nothing, and countDown stops, so a run
        // that was quit is not resumed.
        finished = true;
        Global::instance()->resetDatas();
        if (quitCommand)
            quitCommand();
        else
            ScreenFlow::show(ScreenFlow::Screen::Start);
        break;
    case kTagSound: {
        soundOn = !soundOn;
        if (soundIcon) {
            soundIcon->setAction(soundOn ? kSoundOnLook : kSoundOffLook);
            soundIcon->setFrame(0);
        }
        AudioManager::getInstance()->setIsAudioOpen(soundOn);
        VkEventSaver* store = VkEventSaver::getInstance();
        store->setEventValue(EventKey::kSoundSwitch, soundOn ? 1 : -1);
        if (store->save() != 0) plat::log("GameMenuLayer ~~ the sound switch could not be saved");
        break;
    }
    default:
        break;
    }
}

// Movement is a fixed distance per call and dt is unused, so the speed follows the update rate.
void GameMenuLayer::doUpdate(float dt) {
    switch (getState()) {
    case kStateDropping:
        setPositionY(getPositionY() - kDropStep);
        if (getPositionY() <= kOpenY) {
            // A step of 20 can pass the open height, so the position is set exactly before the
            // state changes.
            setPositionY(kOpenY);
            setState(kStateOpen);
        }
        break;
    case kStateLeaving:
        setPositionY(getPositionY() + kLeaveStep);
        if (getPositionY() >= kOutY) {
            // Back exactly where it came from, so that the countdown stands in the middle of the canvas.
            setPositionY(kOutY);
            startCountdown();
        }
        break;
    case kStateCounting:
        countDown();
        break;
    default:
        break;
    }
}

void GameMenuLayer::startCountdown() {
    setState(kStateCounting);
    // The panel is taller than the margin above the canvas: hide what has left, so its edge does not hang
    // over the countdown.
    for (plat::Node* gone :
         {static_cast<plat::Node*>(panel.get()), static_cast<plat::Node*>(resumeButton.get()),
          static_cast<plat::Node*>(quitButton.get()), static_cast<plat::Node*>(soundButton.get())})
        if (gone) gone->setVisible(false);
    countdownStep = 0;
    countdownSprite = ResourcesManager::getInstance()->getSpriteX("4000008");
    if (countdownSprite) {
        // The layer stands at H + 100, so this offset puts the picture at H / 2 on the canvas.
        countdownSprite->setPosition(0, -100 - H / 2);
        addChild(countdownSprite.get(), 2);
    }
    showCountdownStep();
}

// Restarts the sound, hold timer and scale for the current step. Timer and scale are set before
// the sprite check because countDown runs on them even without a picture.
void GameMenuLayer::showCountdownStep() {
    AudioManager::getInstance()->playEffectMusic("music/countdown.mp3");
    countdownTimer = kCountdownHoldFrames;
    countdownScale = kCountdownStartScale;
    if (!countdownSprite) return;
    // Steps the art does not have keep the last picture; the count goes on regardless.
    SPXData* data = countdownSprite->getData();
    if (data && countdownStep < data->getActionCount()) countdownSprite->setAction(countdownStep);
    countdownSprite->setFrame(0);
    countdownSprite->setScale(countdownScale);
}

void GameMenuLayer::countDown() {
    if (finished) return;
    // The tolerance absorbs rounding from repeated subtraction of 0.1. Shrinking from 2 to 1 takes
    // ten updates, and the hold timer does not run until it is done.
    if (countdownScale > 1.0001f) {
        countdownScale -= kCountdownShrink;
        if (countdownScale < 1) countdownScale = 1;
        if (countdownSprite) countdownSprite->setScale(countdownScale);
        return;
    }
    // The hold ends on the 30th update after the shrink, so a step lasts 40 updates and the four
    // together 160.
    if (--countdownTimer > 0) return;
    // Steps run from 0 to 3; at step 3 the sum reaches 4 and the menu finishes instead of
    // advancing.
    if (countdownStep + 1 >= kCountdownSteps) {
        finish();
        return;
    }
    ++countdownStep;
    showCountdownStep();
}

void GameMenuLayer::finish() {
    finished = true;
    // The return command may release the last outside reference to this layer, and setIsDead is
    // still to be called on it.
    plat::RefPtr<GameMenuLayer> keep(this);
    if (returnCommand) {
        returnCommand();
    } else {
        plat::log("GameMenuLayer ~~ no battle scene to resume");
    }
    plat::log("battle: resumed");
    setIsDead(true);
}
