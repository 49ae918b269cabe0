/*
 * Draws the battle's HUD and turns touches on it into pause, bomb and shield commands. The first
 * onEnter() builds the nodes; after that doUpdate() rolls the counters toward the values in
 * Global, refreshes the health and energy slots and looks for a living boss. Energy above the
 * threshold is spent on levelUp(), which passes the new level to the player's plane or, at the top
 * level, adds a laser to it. Progress comes in through setJinDu(), which also moves the tutorial's
 * stored state forward.
 */
#include "menu/UILayer.h"

#include "base/AudioManager.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "battle/BattleLayer.h"
#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/GreenDragon.h"
#include "enemy/ItemDropData.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "menu/ActiveSlot.h"
#include "menu/StaticSlot.h"
#include "plat/Actions.h"
#include "plat/Label.h"
#include "plat/Log.h"
#include "plat/Sprite.h"
#include "plat/Touch.h"
#include "player/PlayerPlane.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkUILayer.h"
#include "ui/VkUILayerManager.h"
#include "weapon/LaserEmitter.h"

#include <cstdio>

namespace {
constexpr float W = plat::kCanvasWidth;
constexpr float H = plat::kCanvasHeight;
const plat::Color3B kYellow{255, 255, 0};
const char* const kHudSpx = "1300001";
const char* const kEnergySpx = "1300002";
const char* const kStarSpx = "2500003";
constexpr int kStarUnlit = 12;
constexpr int kStarLit = 15;
// Scale change per update: a swing from 0.5 to 1 takes about 25 updates.
constexpr float kRingStep = 0.02f;

// The slim top of the HUD: a dark plate, the progress bar, then one row with the score, the coins and the
// pause button, and under it the boss bar while a boss fights. Nothing of it reaches below kHudBottom.
constexpr int kPlateAction = 7;
constexpr int kFloorWordAction = 8;
constexpr int kLevelWordAction = 9;
constexpr int kMaxWordAction = 10;
constexpr int kBossGrooveAction = 11;
constexpr int kBossFillAction = 12;
constexpr int kBannerAction = 13;
constexpr int kBossMarkAction = 18;
constexpr float kCounterRowY = H - 68;
constexpr float kCounterScale = 0.7f;
constexpr float kBossBarWidth = 300;
constexpr float kLevelRowY = 398;
constexpr float kSmallDigitScale = 0.55f;

// Returns null when the resource manager has no such sprite, so a caller that keeps the result has
// to test it before use.
VkSpriteX* addSpx(plat::Node* parent, const char* id, int action, float x, float y, float scale = 1,
                  int z = 0) {
    VkSpriteX* sprite = ResourcesManager::getInstance()->getSpriteX(id);
    if (!sprite) return nullptr;
    sprite->setAction(action);
    sprite->setPosition(x, y);
    sprite->setScale(scale);
    parent->addChild(sprite, z);
    return sprite;
}

plat::Label* addLabel(plat::Node* parent, const std::string& text, float size, float x, float y) {
    plat::Label* label = plat::Label::create(text, "Arial", size);
    if (!label) return nullptr;
    label->setColor(kYellow);
    label->setPosition(x, y);
    parent->addChild(label);
    return label;
}

std::string levelText(int level) {
    char text[32];
    std::snprintf(text, sizeof text, " Lv: %d", level);
    return text;
}
} // namespace

UILayer::UILayer() = default;
UILayer::~UILayer() = default;

bool UILayer::init() {
    if (!plat::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void UILayer::onEnter() {
    plat::Layer::onEnter();
    // The layer can enter more than once; the flag keeps a second entry from adding all the nodes
    // again.
    if (!built) {
        built = true;
        build();
    }
    // Scheduled on the layer itself, so that freezing the map and the battle does not stop the HUD.
    scheduleUpdate();
}

void UILayer::onExit() {
    unscheduleUpdate();
    plat::Layer::onExit();
}

void UILayer::build() {
    Global* global = Global::instance();
    // Depth -1 keeps the plate behind the parts added at depth 0.
    addSpx(this, kHudSpx, kPlateAction, 0, H, 1, -1);
    addSpx(this, kHudSpx, 3, 22, kCounterRowY, 0.6f);
    addSpx(this, kHudSpx, 4, 240, kCounterRowY, 0.5f);
    addSpx(this, kHudSpx, 5, 260, kCounterRowY, 0.5f);

    progressBar = StaticSlot::create();
    progressBar->setKind(ActiveSlot::kClipHorizontal);
    progressBar->initValue(100, 0);
    progressBar->setRes(kHudSpx, 0, kHudSpx, 2);
    progressBar->setPosition(0, H - 39);
    addChild(progressBar.get());
    progressBar->updateValue(100, 0);

    // Fractions of the canvas width. setJinDu() lights the first three of these stars.
    const float starX[4] = {0.17f, 0.39f, 0.61f, 0.83f};
    for (int i = 0; i < 4; ++i)
        mQi[i] = addSpx(this, kStarSpx, kStarUnlit, starX[i] * W, H - 25);
    addSpx(this, kStarSpx, 18, 398.4f, H - 25);
    addSpx(this, kStarSpx, 19, 460, H - 25);

    // The floor and level labels keep their text for whoever reads it (the built-in player among them);
    // the player sees the same in the digits' own style.
    if (plat::Label* title = addLabel(this, VkXml::sharedXml()->getStringByKey("jiceng"), 15, 1, H - 25)) {
        title->setAnchorPoint(plat::Vec2(0, 0));
        title->setVisible(false);
    }
    floorLabel = addLabel(this, "1", 15, 30, H - 17);
    if (floorLabel) floorLabel->setVisible(false);
    addSpx(this, kHudSpx, kFloorWordAction, 20, H - 25);
    floorDigits = VkNumber::create();
    floorDigits->initNumber("1300004", 38, H - 25, 30, VkNumber::kGrowRight, 1);
    floorDigits->setScale(0.5f);
    floorDigits->updateScore(1);
    addChild(floorDigits.get());

    // The sprite answers its frame bounds already moved by its position, in the layer's coordinates.
    if (VkSpriteX* pause = addSpx(this, kHudSpx, 6, W - 32, H - 72)) {
        // Asks for the bounds of action 6 first and falls back to the overload that names no
        // action.
        if (!pause->getFrameBounds(6, pauseRect)) pause->getFrameBounds(pauseRect);
    }

    if (plat::Sprite* bomb = plat::Sprite::create("r25/tb_chongsheng.png")) {
        bomb->setPosition(60, 50);
        addChild(bomb);
    }
    // The touch area is fixed and does not depend on whether the picture loaded.
    bombRect = plat::Rect(10, 0, 100, 70);
    if (plat::Sprite* shield = plat::Sprite::create("r25/tb_bisha.png")) {
        shield->setPosition(400, 50);
        addChild(shield);
    }
    shieldRect = plat::Rect(380, 0, 100, 70);

    // Waits beyond the left edge until setJinDu() moves it next to a button.
    highlight = plat::Node::create();
    highlight->setPosition(-306, 50);
    addChild(highlight.get(), 1);
    if (plat::Sprite* picture = plat::Sprite::create("r25/tb_zhuan.png")) {
        highlight->addChild(picture);
        ring = picture;
    }
    addSpx(highlight.get(), "1000017", 0, 0, 0);

    // Starting at the current score keeps the counter from rolling up from zero when the HUD
    // appears.
    shownScore = global->score;
    scoreDisplay = VkNumber::create();
    scoreDisplay->initNumber("1300003", 44, kCounterRowY, 30, VkNumber::kGrowRight, shownScore);
    scoreDisplay->setScale(kCounterScale);
    scoreDisplay->updateScore(shownScore);
    addChild(scoreDisplay.get());
    shownCoins = global->playerMoney;
    coinDisplay = VkNumber::create();
    coinDisplay->initNumber("1300004", 280, kCounterRowY, 30, VkNumber::kGrowRight, shownCoins);
    coinDisplay->setScale(kCounterScale);
    coinDisplay->updateScore(shownCoins);
    addChild(coinDisplay.get());

    levelLabel = addLabel(this, levelText(level), 20, 2, 480);
    if (levelLabel) {
        levelLabel->setAnchorPoint(plat::Vec2(0, 0.5f));
        levelLabel->setVisible(false);
    }
    levelWord = addSpx(this, kHudSpx, kLevelWordAction, 20, kLevelRowY);
    levelDigits = VkNumber::create();
    levelDigits->initNumber("1300004", 40, kLevelRowY, 30, VkNumber::kGrowRight, level);
    levelDigits->setScale(kSmallDigitScale);
    levelDigits->updateScore(level);
    addChild(levelDigits.get());
    // Stays hidden until showMax() puts it in place of the level word and digits.
    maxWord = addSpx(this, kHudSpx, kMaxWordAction, 30, kLevelRowY);
    if (maxWord) maxWord->setVisible(false);

    // The mark and the slot share this parent, so updateBossBar() shows or hides both with one
    // switch.
    bossBar = plat::Node::create();
    bossBar->setVisible(false);
    addChild(bossBar.get());
    addSpx(bossBar.get(), kStarSpx, kBossMarkAction, (W - kBossBarWidth) / 2 - 16, H - 95);
    bossSlot = StaticSlot::create();
    bossSlot->setKind(ActiveSlot::kClipHorizontal);
    bossSlot->initValue(1, 1);
    bossSlot->setRes(kHudSpx, kBossGrooveAction, kHudSpx, kBossFillAction);
    bossSlot->setPosition((W - kBossBarWidth) / 2, H - 102);
    bossBar->addChild(bossSlot.get());

    hpSlot = StaticSlot::create();
    hpSlot->setKind(ActiveSlot::kClipHorizontal);
    // Without a player here the slot gets its first values from updateSlot().
    if (PlayerPlane* plane = battlePlayer(); plane && plane->getHp())
        hpSlot->initValue(int(plane->getHp()->getMaxValue()), int(plane->getHp()->getValue()));
    hpSlot->setRes(kHudSpx, 0, kHudSpx, 2);
    hpSlot->setPosition(0, H + 85);
    addChild(hpSlot.get());

    energySlot = StaticSlot::create();
    energySlot->setKind(ActiveSlot::kClipVertical);
    energySlot->initValue(kEnergyMaximum, 0);
    energySlot->setRes(kEnergySpx, 0, kEnergySpx, 1);
    energySlot->setPosition(10, 200);
    addChild(energySlot.get());

    addSpx(this, kEnergySpx, 2, -110, 198);
    addSpx(this, kEnergySpx, 2, -110, 265.5f);
    addSpx(this, kEnergySpx, 2, -110, 396.5f);
    addSpx(this, kEnergySpx, 4, -110, 160);
}

void UILayer::setPlayer(PlayerPlane* plane) {
    player = plane;
}

// Null until a player is set, so the callers test the result.
PlayerPlane* UILayer::battlePlayer() const {
    return player.get();
}

void UILayer::setLayerManager(VkUILayerManager* stack) {
    layerManager = stack;
}

VkUILayerManager* UILayer::getLayerManager() const {
    return layerManager.get();
}

// Layers already marked dead but still on the stack do not count, and having no stack means no
// menu is open.
bool UILayer::isMenuOpen() const {
    VkUILayerManager* stack = getLayerManager();
    if (!stack) return false;
    for (VkUILayer* layer : stack->getLayers())
        if (!layer->getIsDead()) return true;
    return false;
}

// The energy needed at the current level; a thresholdOf function, when set, takes the place of the
// ItemDropData table.
int UILayer::getThreshold() const {
    return thresholdOf ? thresholdOf(level) : ItemDropData::getLvJingYan(level);
}

// Several effects hang on exact values, so progress has to be reported without gaps: going from 21
// straight to 23 would skip both the coin shower and the tutorial change of 22.
void UILayer::setJinDu(int jinDu) {
    VkEventSaver* store = VkEventSaver::getInstance();
    if (jinDu == 22 || jinDu == 44 || jinDu == 66) store->setEventValue(EventKey::kCoinShower, 1);

    if (highlight) {
        // Each call first parks the highlight off the left edge, so it stays beside a button only
        // until the next value is reported.
        highlight->setPosition(-240, 0);
        if (jinDu == 44) highlight->setPosition(420, 50);
        if (jinDu == 88) highlight->setPosition(36, 50);
    }

    // Read once, before either change, so a single call moves the drops forward by one stage at
    // most.
    const int drops = store->getEventValue(EventKey::kTutorialDrops);
    if (drops == EventKey::kDropsStart && jinDu == 22)
        store->setEventValue(EventKey::kTutorialDrops, EventKey::kDropsShieldNext);
    // At 66 this test fails whatever the drops stage is, so the protection is always cleared
    // there.
    if (drops == EventKey::kDropsBombDue && jinDu == 44)
        store->setEventValue(EventKey::kTutorialDrops, EventKey::kDropsBombNext);
    else if (jinDu == 66)
        store->setEventValue(EventKey::kTutorialProtection, 0);

    plat::log("%d   ----", jinDu);

    // Stars light at 22, 44 and 66; a value of 50 lights two.
    const int lit = jinDu <= 21 ? 0 : jinDu <= 43 ? 1 : jinDu <= 65 ? 2 : 3;
    for (int i = 0; i < 3; ++i) {
        if (!mQi[i]) continue;
        mQi[i]->setAction(i < lit ? kStarLit : kStarUnlit);
        // Restarts the animation of a star even when its state has not changed.
        mQi[i]->setFrame(0);
    }
    // The shift by 6 brings the fill close to a star as it lights: 22 gives 16 of 100, and the
    // first star stands at 0.17 of the width.
    if (progressBar) progressBar->updateValue(100, float(jinDu - 6));
}

void UILayer::setJiCeng(int floor) {
    if (floorLabel) floorLabel->setString(std::to_string(floor));
    if (floorDigits) floorDigits->updateScore(floor);
}

void UILayer::showLevel() {
    if (levelLabel) levelLabel->setString(levelText(level));
    if (levelDigits) levelDigits->updateScore(level);
}

// Can be called repeatedly: levelUp() does so for each full energy slot at the top level.
void UILayer::showMax() {
    if (levelLabel) levelLabel->setString(" MAX ");
    for (plat::Node* shown :
         {static_cast<plat::Node*>(levelWord.get()), static_cast<plat::Node*>(levelDigits.get())})
        if (shown) shown->setVisible(false);
    if (maxWord) maxWord->setVisible(true);
}

void UILayer::showLevelUpBanner() {
    AudioManager::getInstance()->playEffectMusic("music/levelUp.mp3");
    // The animation lasts 1.1 seconds, so a quick second level-up can find the previous banner
    // still on the screen.
    if (banner) banner->removeFromParentAndCleanup(true);
    banner = addSpx(this, kHudSpx, kBannerAction, W / 2, H * 0.6f, 0.5f, 5);
    if (!banner) return;
    // Pops up over the battle, stays a moment and fades, so the player sees the new level without losing
    // sight of the shots for long.
    plat::RefPtr<VkSpriteX> shown = banner;
    banner->runAction(
        plat::Sequence::create({plat::ScaleTo::create(0.15f, 1.0f), plat::DelayTime::create(0.6f),
                                plat::FadeOut::create(0.35f), plat::CallFunc::create([this, shown] {
                                    // A newer banner may have taken the member by now; only the
                                    // one this sequence belongs to may clear it. The captured
                                    // reference keeps that sprite alive until it is removed.
                                    if (banner.get() == shown.get()) banner = nullptr;
                                    shown->removeFromParentAndCleanup(true);
                                })}));
}

// Raises the level directly, without reading or spending energy; a full energy slot goes through
// levelUp() instead.
void UILayer::addUpLv() {
    ++level;
    showLevel();
    showLevelUpBanner();
    if (PlayerPlane* plane = battlePlayer()) plane->setLevelUp(level);
}

// Decided by the object's real type, so classes derived from these three count too, and null gives
// false.
bool UILayer::isBoss(const EnemyObj* enemy) {
    return dynamic_cast<const BattleShip*>(enemy) || dynamic_cast<const BigAngle*>(enemy) ||
           dynamic_cast<const GreenDragon*>(enemy);
}

void UILayer::updateBossBar(const EnemyObj* boss) {
    if (!bossBar) return;
    // No boss, a dead boss, one without health or a maximum of 0 all hide the bar. Past the
    // visibility test below, hp is therefore not null.
    const VkValue* hp = boss && !boss->getIsDead() ? boss->getHp() : nullptr;
    bossBar->setVisible(hp && hp->getMaxValue() > 0);
    if (!bossBar->isVisible()) return;
    bossSlot->updateValue(hp->getMaxValue(), hp->getValue());
}

// The first living boss in list order wins; when it dies, the next search can find another one.
const EnemyObj* UILayer::battleBoss() const {
    BattleLayer* battle = BattleLayer::getRunning();
    if (!battle) return nullptr;
    for (const plat::RefPtr<EnemyObj>& enemy : battle->getEnemyList())
        if (!enemy->getIsDead() && isBoss(enemy.get())) return enemy.get();
    return nullptr;
}

// One counter step toward the target, smaller as the gap closes. From 0 to 2350 it takes two steps
// of 1000, three of 100 and fifty of 1, or 55 updates. A target below the shown value, as after
// spending coins, is taken over at once.
int UILayer::rollToward(int shown, int target) {
    if (shown < target - 1000) return shown + 1000;
    if (shown < target - 100) return shown + 100;
    return shown + 1 >= target ? target : shown + 1;
}

void UILayer::pulseRing() {
    if (!ring) return;
    // The direction turns only after a limit is passed, so the scale overshoots 1 or 0.5 by up to
    // one step.
    const float scale = ring->getScale() + (ringShrinking ? -kRingStep : kRingStep);
    ring->setScale(scale);
    if (scale > 1) ringShrinking = true;
    if (scale < 0.5f) ringShrinking = false;
}

void UILayer::doUpdate(float dt) {
    // The displays and slots used below do not exist before build() has run.
    if (!built) return;
    pulseRing();
    Global* global = Global::instance();
    shownScore = rollToward(shownScore, global->score);
    scoreDisplay->updateScore(shownScore);
    shownCoins = rollToward(shownCoins, global->playerMoney);
    coinDisplay->updateScore(shownCoins);
    updateSlot();
    updateBossBar(battleBoss());
}

// Shows the energy before testing it, so the slot is seen full before it empties.
void UILayer::updateSlot() {
    const int threshold = getThreshold();
    PlayerPlane* plane = battlePlayer();
    if (plane && plane->getHp())
        hpSlot->updateValue(int(plane->getHp()->getMaxValue()), int(plane->getHp()->getValue()));
    Global* global = Global::instance();
    energySlot->updateValue(threshold, global->playerEnergy);
    // Energy equal to the threshold is not enough; it has to exceed it.
    if (global->playerEnergy <= threshold) return;
    plat::log("%d / %d", global->playerEnergy, threshold);
    // The surplus is dropped: 130 energy against a threshold of 100 leaves 0, not 30. Clearing it
    // before levelUp() also means one filling gives one level-up.
    global->playerEnergy = 0;
    energySlot->updateValue(threshold, 0);
    levelUp();
}

void UILayer::levelUp() {
    PlayerPlane* plane = battlePlayer();
    // At kMaxWeaponLevel the level stays put, and each further full slot earns a laser instead of
    // a level.
    if (level > kMaxWeaponLevel - 1) {
        showMax();
        if (plane)
            plane->addChild(LaserEmitter::create(), -1);
        else
            plat::log("UILayer::updateSlot ~~ no player for the free laser");
        AudioManager::getInstance()->playEffectMusic("music/laser.mp3");
        return;
    }
    ++level;
    showLevel();
    showLevelUpBanner();
    if (plane) plane->setLevelUp(level);
}

void UILayer::onTouchesBegan(const std::vector<plat::Touch*>& touches, plat::Event* event) {
    // build() sets the touch areas, so touches before it are ignored; an open menu blocks the
    // HUD's buttons as well.
    if (touches.empty() || !built || isMenuOpen()) return;
    // Only the first touch of the batch is looked at. The three areas are tested independently, so
    // overlapping ones would all react to it.
    const plat::Vec2 point = touches.front()->getLocation();
    if (pauseRect.containsPoint(point)) pressPause();
    if (bombRect.containsPoint(point) && !bombCooling) pressBomb();
    if (shieldRect.containsPoint(point) && !shieldCooling) pressShield();
}

// Presses the bomb without a touch position: the cooldown still holds, but the open-menu test of
// onTouchesBegan() does not apply.
void UILayer::tapBomb() {
    if (!bombCooling) pressBomb();
}

void UILayer::tapShield() {
    if (!shieldCooling) pressShield();
}

// Call this after the first onEnter(), because build() assigns the bomb and shield areas itself
// and would overwrite them.
void UILayer::setTouchAreas(const plat::Rect& pause, const plat::Rect& bomb, const plat::Rect& shield) {
    pauseRect = pause;
    bombRect = bomb;
    shieldRect = shield;
}

void UILayer::pressPause() {
    AudioManager::getInstance()->playEffectMusic("music/button.mp3");
    if (pauseCommand) pauseCommand();
}

void UILayer::pressBomb() {
    // Set before the command runs, so a tap made from inside the command is already refused. The
    // cooldown starts even when no command is set.
    bombCooling = true;
    scheduleOnce([this](float) { bombCooling = false; }, kBombCooling, "bombCooling");
    if (bombCommand) bombCommand();
}

void UILayer::pressShield() {
    // Has its own flag and timer name, so the shield and the bomb cool down independently.
    shieldCooling = true;
    scheduleOnce([this](float) { shieldCooling = false; }, kShieldCooling, "shieldCooling");
    if (shieldCommand) shieldCommand();
}
