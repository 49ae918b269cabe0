/*
 * Brings the main menu in by steps and then runs its buttons. Entering starts the music, takes the
 * host's answer on sound and sets state 0; doUpdate moves on through state 1, in which the witch
 * and the logo come in, to state 2, in which buildButtons makes the controls. From then on each
 * update only runs the flip of the toggle's icon. That flip also acts as a lock: while flipMode_
 * is not 0, clicks on help, about, sound and the toggle are ignored.
 */
#include "menu/MainMenuLayer.h"

#include "base/AudioManager.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "menu/AboutLayer.h"
#include "menu/HelpLayer.h"
#include "menu/ScreenFlow.h"
#include "menu/WitchPlayer.h"
#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/HostBridge.h"
#include "plat/Sprite.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayerManager.h"

namespace {
const char* const kButtonsSpx = "1000008";
constexpr int kToggleLookA = 5;
constexpr int kToggleLookB = 6;
constexpr int kSoundOnLook = 7;
constexpr int kSoundOffLook = 8;
constexpr float kFoldSeconds = 0.3f;
constexpr float kFoldedY = 30;
constexpr float kFoldedSoundY = 65;
constexpr float kColumnX = 50;
constexpr int kBestPlaqueLook = 9;
constexpr int kMoreGamesLook = 10;
// The best score's plaque under the logo, and its digits' first place.
const plat::Vec2 kBestAt(plat::kCanvasWidth / 2, 590);
constexpr float kBestDigitsX = plat::kCanvasWidth / 2 - 14;
constexpr float kBestDigitsScale = 0.6f;
} // namespace

MainMenuLayer::MainMenuLayer() = default;
MainMenuLayer::~MainMenuLayer() = default;

bool MainMenuLayer::init() {
    return VkUILayer::init();
}

void MainMenuLayer::onEnter() {
    VkUILayer::onEnter();
    ResourcesManager* resources = ResourcesManager::getInstance();
    if (VkSpriteX* background = resources->getSpriteX("1000001")) {
        background->setPosition(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2);
        addChild(background);
    }
    if (plat::Sprite* logo = plat::Sprite::create("fengmian/LOGO.png")) {
        // Starts below the canvas; state 1 moves it up into place.
        logo->setPosition(240, -150);
        addChild(logo, 100);
        logo_ = logo;
    }
    stepTimer_ = 0;
    setState(0);
    scheduleUpdate();
    AudioManager::getInstance()->playBgMusicLoop("music/menu.mp3");

    // Whether music may play at all is the host's answer. Key 3 is the player's choice: the host says "off"
    // either because the player chose it (key 3 already says so) or because of a host setting such as a
    // mute option, which must not become the player's choice, so only "on" is written (and not saved here).
    const bool enabled = plat::HostBridge::getInstance().callStaticBoolMethod("isMusicEnabled", "()Z");
    soundOn_ = enabled;
    if (enabled) VkEventSaver::getInstance()->setEventValue(EventKey::kSoundSwitch, 1);
    AudioManager::getInstance()->setIsAudioOpen(enabled);
}

void MainMenuLayer::onExit() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    VkUILayer::onExit();
}

void MainMenuLayer::doSetState(int state) {
    switch (state) {
    case 0:
        stepTimer_ = 0;
        break;
    case 1: {
        WitchPlayer* witch = WitchPlayer::create();
        witch->setPosition(-200, 100);
        // The depth of 115 puts the witch in front of the logo at 100.
        addChild(witch, 115);
        witch_ = witch;
        if (logo_) logo_->runAction(plat::MoveTo::create(0.6f, plat::Vec2(240, plat::kCanvasHeight - 150)));
        stepTimer_ = 0;
        break;
    }
    case 2:
        buildButtons();
        break;
    default:
        break;
    }
}

void MainMenuLayer::doUpdate(float dt) {
    const int state = getState();
    if (state == 0 || state == 1) {
        // stepTimer_ is 0 on entry to both states, so each lasts a single update: the first update
        // brings in the witch and the logo, the second the buttons, normally while the logo is
        // still moving. A positive value set in doSetState would hold a step for about that many
        // seconds.
        if (stepTimer_ <= 0) setState(state + 1);
        stepTimer_ -= dt;
    } else if (state == 2) {
        runFlip();
    }
}

VkSpxButton* MainMenuLayer::makeButton(int id, int action, float x, float y, int z) {
    VkSpxButton* button = VkSpxButton::createVkSpxButton(
        ResourcesManager::getInstance()->getSpriteX(kButtonsSpx), action, action);
    // A missing button is passed on as null, so callers must test for it before they scale, move
    // or hide one.
    if (!button) return nullptr;
    button->registerListener(this, &MainMenuLayer::menuButtonClick, id);
    button->setPosition(x, y);
    addChildWidget(button, z);
    return button;
}

void MainMenuLayer::buildButtons() {
    const float w = plat::kCanvasWidth;
    const float h = plat::kCanvasHeight;
    startButton_ = makeButton(kStartId, 0, w / 2, 120, 0);
    setDefaultFocus(startButton_.get());
    if (startButton_) {
        // Grows from almost nothing in 0.3 seconds, then swings between 1.1 and 0.9; 10000 rounds
        // of 2.4 seconds last more than six hours.
        startButton_->setScale(0.01f);
        auto* pulse =
            plat::Sequence::create({plat::ScaleTo::create(1.2f, 1.1f), plat::ScaleTo::create(1.2f, 0.9f)});
        startButton_->runAction(
            plat::Sequence::create({plat::ScaleTo::create(0.3f, 1), plat::Repeat::create(pulse, 10000)}));
    }
    exitButton_ = makeButton(kExitId, 4, w - 50, h - 70, 0);
    if (exitButton_) {
        // Only the height starts flat, so the button unfolds vertically instead of growing from a
        // point.
        exitButton_->setScaleY(0.01f);
        exitButton_->runAction(plat::ScaleTo::create(0.3f, 1));
    }
    // The toggle's depth of 300 puts it over the column at depth 0, and its icon at 400 lies over
    // both.
    toggleButton_ = makeButton(kToggleId, 3, kColumnX, 70, 300);
    helpButton_ = makeButton(kHelpId, 1, kColumnX, kFoldedY, 0);
    aboutButton_ = makeButton(kAboutId, 2, kColumnX, kFoldedY, 0);
    soundButton_ = makeButton(kSoundId, 3, kColumnX, kFoldedSoundY, 0);
    // Folded under the toggle the column is hidden, so that none of it peeks out around the toggle.
    for (VkSpxButton* button : {helpButton_.get(), aboutButton_.get(), soundButton_.get()})
        if (button) button->setVisible(false);
    // A host without a page of other games (the desktop) gets no button that would do nothing.
    // Its own labelled look, drawn above its node, so that it stands whole on the canvas.
    if (plat::HostBridge::getInstance().hasMethod("onMoreGame", "()V"))
        moreGameButton_ = makeButton(kMoreGameId, kMoreGamesLook, 400, 30, 0);
    buildBestScore();

    ResourcesManager* resources = ResourcesManager::getInstance();
    if (VkSpriteX* icon = resources->getSpriteX(kButtonsSpx)) {
        icon->setAction(kToggleLookA);
        icon->setFrame(0);
        icon->setPosition(kColumnX, 70);
        icon->setScaleY(0.1f);
        addChild(icon, 400);
        toggleIcon_ = icon;
    }
    // Mode 1 and 0.1 match the icon's starting height, so runFlip unfolds it first, and the column
    // cannot be used until that is done.
    flipMode_ = 1;
    flipValue_ = 0.1f;

    if (VkSpriteX* icon = resources->getSpriteX(kButtonsSpx)) {
        // As a child of the button the icon moves, shows and hides with it.
        if (soundButton_) soundButton_->addChild(icon);
        soundIcon_ = icon;
    }
    // Key 3 agrees with the host's answer unless the host holds music off by its own setting, which wins.
    if (soundOn_ && VkEventSaver::getInstance()->getEventValue(EventKey::kSoundSwitch) > 0) {
        soundOn_ = true;
        if (soundIcon_) soundIcon_->setAction(kSoundOnLook);
        AudioManager::getInstance()->setIsAudioOpen(true);
        VkEventSaver::getInstance()->setEventValue(EventKey::kSoundSwitch, 1);
    } else {
        // The stored choice is left as it is and nothing is saved; the value for off is written in
        // setSound, on the player's click.
        soundOn_ = false;
        if (soundIcon_) soundIcon_->setAction(kSoundOffLook);
    }
}

void MainMenuLayer::buildBestScore() {
    ResourcesManager* resources = ResourcesManager::getInstance();
    VkSpriteX* plaque = resources->getSpriteX(kButtonsSpx);
    // Without the plaque there is no best display either, because the digits hang on it as a
    // child.
    if (!plaque) return;
    plaque->setAction(kBestPlaqueLook);
    plaque->setFrame(0);
    plaque->setPosition(kBestAt);
    plaque->setScale(0.01f);
    plaque->runAction(plat::ScaleTo::create(0.3f, 1));
    addChild(plaque, 90);
    bestDisplay_ = VkNumber::create();
    const int best = VkXml::sharedXml()->duQvShuJv(EventKey::kBestScore);
    // The place counts from the plaque's node, so the first digit lies 14 left of its middle, and
    // the digits grow together with the plaque.
    bestDisplay_->initNumber("1300003", kBestDigitsX - kBestAt.x, 0, 30, VkNumber::kGrowRight, best);
    bestDisplay_->setScale(kBestDigitsScale);
    bestDisplay_->updateScore(best);
    plaque->addChild(bestDisplay_.get(), 1);
}

// flipMode_ is 0 at rest, 2 while the icon is squeezed flat and 1 while it opens again. A toggle
// click sets 2; the value falls from 1 by 0.1 per update, changes to mode 1 at 0 and climbs back,
// about twenty updates in all. The pace follows the updates, not the time passed.
void MainMenuLayer::runFlip() {
    if (flipMode_ == 1) {
        flipValue_ += 0.1f;
        if (flipValue_ >= 1) {
            flipValue_ = 1;
            flipMode_ = 0;
        }
    } else if (flipMode_ == 2) {
        flipValue_ -= 0.1f;
        if (flipValue_ <= 0) {
            flipMode_ = 1;
            flipValue_ = 0;
            // The look changes at height 0, where the swap cannot be seen. Look A stands for a
            // folded column and look B for an unfolded one, and menuButtonClick relies on that.
            if (toggleIcon_) {
                toggleIcon_->setAction(toggleIcon_->getAction() == kToggleLookA ? kToggleLookB
                                                                                : kToggleLookA);
                toggleIcon_->setFrame(0);
            }
        }
    }
    if (toggleIcon_) toggleIcon_->setScaleY(flipValue_);
}

// Gives null for an unknown id, for a button not built yet, and for more games on a host without
// that page.
VkSpxButton* MainMenuLayer::getButton(int id) const {
    switch (id) {
    case kStartId:
        return startButton_.get();
    case kHelpId:
        return helpButton_.get();
    case kAboutId:
        return aboutButton_.get();
    case kExitId:
        return exitButton_.get();
    case kToggleId:
        return toggleButton_.get();
    case kSoundId:
        return soundButton_.get();
    case kMoreGameId:
        return moreGameButton_.get();
    default:
        return nullptr;
    }
}

void MainMenuLayer::enterGame() {
    ScreenFlow::show(ScreenFlow::Screen::LevelSelect);
}

void MainMenuLayer::menuButtonClick(plat::Node*, intptr_t userValue) {
    if (!getIsEnable()) return;
    // Help and about need a layer manager as parent to open on; under another parent the cast
    // gives null and their clicks do nothing.
    auto* stack = dynamic_cast<VkUILayerManager*>(getParent());
    switch (userValue) {
    case kStartId:
        enterGame();
        break;
    case kHelpId:
        if (flipMode_ == 0 && stack) stack->pushLayer(HelpLayer::create());
        break;
    case kAboutId:
        if (flipMode_ == 0 && stack) stack->pushLayer(AboutLayer::create());
        break;
    case kExitId:
        plat::HostBridge::getInstance().callStaticVoidMethod("exitGame", "()V");
        break;
    case kToggleId:
        if (flipMode_ != 0) break;
        // The flip starts first, but the icon still has its old look on the next line, since
        // runFlip swaps it only halfway through. Look A therefore means that the column is folded
        // and has to come out.
        flipMode_ = 2;
        if (toggleIcon_ && toggleIcon_->getAction() == kToggleLookA)
            releaseButtons();
        else
            callBackButtons();
        break;
    case kSoundId:
        if (flipMode_ == 0) setSound(!soundOn_);
        break;
    case kMoreGameId:
        plat::HostBridge::getInstance().callStaticVoidMethod("onMoreGame", "()V");
        break;
    default:
        break;
    }
}

void MainMenuLayer::setSound(bool on) {
    soundOn_ = on;
    if (soundIcon_) soundIcon_->setAction(on ? kSoundOnLook : kSoundOffLook);
    AudioManager::getInstance()->setIsAudioOpen(on);
    VkEventSaver* store = VkEventSaver::getInstance();
    // Off is stored as -1; buildButtons takes only a value above 0 as on.
    store->setEventValue(EventKey::kSoundSwitch, on ? 1 : -1);
    // The player's choice outlives the process: the host answers from it at the next start.
    store->save();
}

void MainMenuLayer::releaseButtons() {
    // The buttons must be visible before the moves start, or the slide out would not be seen.
    for (VkSpxButton* button : {helpButton_.get(), aboutButton_.get(), soundButton_.get()})
        if (button) button->setVisible(true);
    if (helpButton_) helpButton_->runAction(plat::MoveTo::create(kFoldSeconds, plat::Vec2(kColumnX, 120)));
    if (aboutButton_) aboutButton_->runAction(plat::MoveTo::create(kFoldSeconds, plat::Vec2(kColumnX, 200)));
    if (soundButton_) soundButton_->runAction(plat::MoveTo::create(kFoldSeconds, plat::Vec2(kColumnX, 315)));
}

void MainMenuLayer::callBackButtons() {
    // Each button hides once it is back under the toggle.
    auto foldTo = [](VkSpxButton* button, float y) {
        if (!button) return;
        button->runAction(
            plat::Sequence::create({plat::MoveTo::create(kFoldSeconds, plat::Vec2(kColumnX, y)),
                                    plat::CallFunc::create([button] { button->setVisible(false); })}));
    };
    // These are the heights buildButtons starts from, so the next unfolding begins at the same
    // places.
    foldTo(helpButton_.get(), kFoldedY);
    foldTo(aboutButton_.get(), kFoldedY);
    foldTo(soundButton_.get(), kFoldedSoundY);
}
