/*
 * Gold on this screen is a working copy: onEnter loads it from the store, taps move prices between
 * it and cost_, and only confirmItem writes it back. Button clicks all arrive at preButtonClick,
 * which leaves the screen or passes an extra to tapExtra. Meanwhile doUpdate compares the stored
 * total with storedGold_, the total last taken into account, and adds just the difference. One
 * index order from 0 to 5 is shared by prices, texts, marks, labels and chosen_, so a change to it
 * has to be made in all of them.
 */
#include "menu/PrepareLayer.h"

#include "base/AudioManager.h"
#include "base/Global.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "menu/DengLuJiangLi.h"
#include "menu/GiftLayer.h"
#include "menu/HintLayer.h"
#include "menu/ScreenFlow.h"
#include "plat/Director.h"
#include "plat/Label.h"
#include "plat/Log.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayerManager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <string>

// The gift at index 5 costs 0, so it passes the balance check in tapExtra even with no gold at
// all.
const std::array<int, PrepareLayer::kExtraCount> PrepareLayer::kPrices = {200, 400, 500, 400, 350, 0};

namespace {
// Gold given back stops at the int limit instead of turning negative.
int addGold(int balance, int amount) {
    // The sum is formed in 64 bits because an int addition would overflow before the cap could
    // apply: 2147483600 + 200 gives 2147483647. A negative amount lowers the balance.
    return static_cast<int>(std::min<long long>(static_cast<long long>(balance) + amount, INT_MAX));
}

const char* const kScreenSpx = "4000002";
const char* const kPartsSpx = "2500004";
const char* const kDigitsSpx = "1300004";
constexpr int kSkillIndex = 0;
constexpr int kReliveIndex = 3;
constexpr int kGiftIndex = 5;
constexpr int kStartAction = 7;
constexpr int kGoldBackdropAction = 8;
constexpr int kMarkOffAction = 12;
constexpr int kMarkOnAction = 13;
constexpr float kGoldScale = 0.7f;
constexpr int kGoldDigitsRoom = 7;
const plat::Color3B kYellow{255, 255, 0};
const char* const kNameKeys[PrepareLayer::kExtraCount] = {"skill",  "defence", "attack",
                                                          "relive", "money",   "libao"};
const char* const kExplainKeys[PrepareLayer::kExtraCount] = {
    "skillExplain", "defenceExplain", "attackExplain", "reliveExplain", "moneyExplain", "libaoExplain"};

// The balance shown and spent on the screen; reloaded from the store each time a screen builds itself.
int goldBalance = 0;

// Null when there is no such sprite; callers check for it and leave that decoration out.
VkSpriteX* makeSpx(const char* id, int action) {
    VkSpriteX* sprite = ResourcesManager::getInstance()->getSpriteX(id);
    if (sprite) {
        sprite->setAction(action);
        sprite->setFrame(0);
    }
    return sprite;
}
} // namespace

PrepareLayer::PrepareLayer() = default;
PrepareLayer::~PrepareLayer() = default;

// Static and file-wide, so the value outlives the layer; it is 0 until a first screen has entered.
int PrepareLayer::getGoldBalance() {
    return goldBalance;
}

bool PrepareLayer::init() {
    if (!VkUILayer::init()) return false;
    const VkXml* strings = VkXml::sharedXml();
    for (int i = 0; i < kExtraCount; ++i) {
        nameTexts_[i] = strings->getStringByKey(kNameKeys[i]);
        explainTexts_[i] = strings->getStringByKey(kExplainKeys[i]);
    }
    return true;
}

// The id is both the slot in buttons_ and the value handed to preButtonClick. The nine slots take
// ids 0 to 8, with extra 5 in the last one. If no button can be made, the slot stays empty and the
// caller gets null.
VkSpxButton* PrepareLayer::makeButton(int id, int action, float x, float y) {
    VkSpxButton* button = VkSpxButton::createVkSpxButton(
        ResourcesManager::getInstance()->getSpriteX(kScreenSpx), action, action);
    if (!button) return nullptr;
    button->registerListener(this, &PrepareLayer::preButtonClick, id);
    button->setPosition(x, y);
    addChildWidget(button);
    buttons_[id] = button;
    return button;
}

void PrepareLayer::onEnter() {
    VkUILayer::onEnter();
    setIsShieldUpDate(false);
    setIsShieldEvent(true);
    setIsShieldVisit(false);
    const float w = plat::kCanvasWidth;
    const float h = plat::kCanvasHeight;

    VkEventSaver* store = VkEventSaver::getInstance();
    store->load();
    // A new layer has nothing chosen, so the event value starts at 0 to agree with chosen_.
    store->setEventValue(EventKey::kReliveExtra, 0);

    if (VkSpriteX* backdrop = makeSpx(kScreenSpx, kGoldBackdropAction)) {
        backdrop->setPosition(w / 2 + 20, h - 70);
        addChild(backdrop);
    }
    goldBalance = VkXml::sharedXml()->duQvShuJv(EventKey::kGoldTotal);
    // Both start equal, so doUpdate sees a difference only when something else changes the stored
    // total.
    storedGold_ = goldBalance;
    goldDisplay_ = VkNumber::create();
    goldDisplay_->initNumber(kDigitsSpx, w / 2 + 70, h - 60, 30, VkNumber::kGrowRight, goldBalance);
    goldDisplay_->updateScore(goldBalance);
    goldDisplay_->setScale(kGoldScale);
    addChild(goldDisplay_.get());

    setBackButton(makeButton(kBackId, 0, 50, h - 80));
    setDefaultFocus(makeButton(kStartId, kStartAction, w / 2, 100));
    if (VkSpriteX* title = makeSpx(kPartsSpx, 8)) {
        title->setPosition(240, 750);
        // Above the cards, whose inner corners reach towards it.
        addChild(title, 3);
    }

    // Two columns 300 apart and three rows 140 apart, filled left to right: extra 2 opens the
    // second row on the left.
    const plat::Vec2 places[kExtraCount] = {{w / 2 - 150, h - 150}, {w / 2 + 150, h - 150},
                                            {w / 2 - 150, h - 290}, {w / 2 + 150, h - 290},
                                            {w / 2 - 150, h - 430}, {w / 2 + 150, h - 430}};
    for (int i = 0; i < kExtraCount; ++i) {
        // Extra 0 becomes button 3 with action 1, and extra 5 becomes button 8 with action 6.
        VkSpxButton* button = makeButton(i + kFirstExtraId, i + 1, places[i].x, places[i].y);
        if (VkSpriteX* mark = makeSpx(kPartsSpx, kMarkOffAction)) {
            mark->setScale(1.5f);
            mark->setVisible(false);
            // As a child of the button's sprite the mark moves and scales with it; marks_ keeps it
            // at hand for tapExtra.
            if (button) button->getSprite()->addChild(mark);
            marks_[i] = mark;
        }
        char price[16];
        std::snprintf(price, sizeof price, "%d", kPrices[i]);
        plat::Label* label = plat::Label::create(price, "Arial", 20);
        label->setPosition(places[i].x, places[i].y - 65);
        label->setColor(kYellow);
        // The last extra is the free gift, so its price of 0 is not shown.
        label->setVisible(i != kExtraCount - 1);
        addChild(label, 2);
        priceLabels_[i] = label;
    }

    nameLabel_ = plat::Label::create(" ", "Arial", 20);
    nameLabel_->setColor(kYellow);
    nameLabel_->setPosition(w / 2, h / 3 + 24);
    addChild(nameLabel_.get(), 1);
    explainLabel_ = plat::Label::create(" ", "Arial", 20);
    explainLabel_->setColor(kYellow);
    explainLabel_->setPosition(w / 2, h / 3 - 15);
    addChild(explainLabel_.get(), 1);
    explainFrame_ = makeSpx(kPartsSpx, 0);
    if (explainFrame_) {
        explainFrame_->setPosition(w / 2, h / 3);
        explainFrame_->setVisible(false);
        addChild(explainFrame_.get());
    }

    if (VkSpriteX* costTitle = makeSpx(kPartsSpx, 9)) {
        costTitle->setPosition(w / 2 - 100, h / 4 - 50);
        addChild(costTitle);
    }
    if (VkSpriteX* costIcon = makeSpx(kPartsSpx, 10)) {
        costIcon->setPosition(w / 2 - 40, h / 4 - 50);
        addChild(costIcon);
    }
    cost_ = 0;
    costDisplay_ = VkNumber::create();
    costDisplay_->initNumber(kDigitsSpx, w / 2 + 20, h / 4 - 70, 30, VkNumber::kGrowRight, 0);
    costDisplay_->updateScore(0);
    addChild(costDisplay_.get());

    scheduleUpdate();
    AudioManager::getInstance()->playBgMusicLoop("music/gameBgd.mp3");
}

void PrepareLayer::onExit() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    VkUILayer::onExit();
}

void PrepareLayer::doUpdate(float) {
    // Gold paid into the store meanwhile (the daily reward claimed from the gift card) joins the balance,
    // so that starting the battle does not write the older balance over it.
    const int stored = VkXml::sharedXml()->duQvShuJv(EventKey::kGoldTotal);
    // With 1000 stored and an extra for 200 chosen, the balance is 800. A reward of 300 raises the
    // store to 1300, the difference of 300 is added, and the balance becomes 1100 with the choice
    // still paid for.
    if (stored != storedGold_) {
        goldBalance = addGold(goldBalance, stored - storedGold_);
        storedGold_ = stored;
    }
    if (!goldDisplay_) return;
    goldDisplay_->updateScore(goldBalance);
    // Up to seven digits fit the plaque at the display's own scale; a longer balance is set smaller.
    const int digits = int(std::to_string(std::max(goldBalance, 0)).size());
    // Five digits keep the scale of 0.7, while eight digits give 0.7 * 7 / 8, about 0.61.
    goldDisplay_->setScale(kGoldScale * std::min(1.0f, float(kGoldDigitsRoom) / float(digits)));
}

VkSpxButton* PrepareLayer::getButton(int id) const {
    if (id < 0 || id >= int(buttons_.size())) return nullptr;
    return buttons_[id].get();
}

void PrepareLayer::preButtonClick(plat::Node*, intptr_t userValue) {
    const int id = int(userValue);
    if (leaving_) return;
    if (id == kBackId) {
        leaveFor(ScreenFlow::Screen::Start);
    } else if (id == kStartId) {
        // This comes before leaving because ScreenFlow::show calls the battle's maker at once, and
        // by then the flags and the saved balance must be in place.
        confirmItem();
        leaveFor(ScreenFlow::Screen::Battle);
    } else if (id >= kFirstExtraId && id < kFirstExtraId + kExtraCount) {
        tapExtra(id - kFirstExtraId);
    }
}

// The display exists only after onEnter, hence the check.
void PrepareLayer::showCost() {
    if (costDisplay_) costDisplay_->updateScore(cost_);
}

void PrepareLayer::clearExplain() {
    if (nameLabel_) nameLabel_->setString(" ");
    if (explainLabel_) explainLabel_->setString(" ");
    if (explainFrame_) explainFrame_->setVisible(false);
}

// Toggles one extra. A paid choice of extra 2 with 500 gold leaves a balance of 0 and a cost of
// 500; the second tap brings back 500 and 0. The mark, balance, cost and event value have to
// change together in both directions.
void PrepareLayer::tapExtra(int i) {
    VkEventSaver* store = VkEventSaver::getInstance();
    VkSpriteX* mark = marks_[i].get();
    if (chosen_[i]) {
        chosen_[i] = false;
        if (mark) {
            mark->setAction(kMarkOffAction);
            mark->setFrame(0);
            mark->setScale(1.5f);
            mark->setVisible(false);
        }
        goldBalance = addGold(goldBalance, kPrices[i]);
        cost_ -= kPrices[i];
        showCost();
        clearExplain();
        if (i == kSkillIndex) store->setEventValue(EventKey::kSkillExtra, 0);
        if (i == kReliveIndex) store->setEventValue(EventKey::kReliveExtra, 0);
        return;
    }
    // The texts are set before the price is checked, so an extra the player cannot afford still
    // explains itself.
    if (nameLabel_) nameLabel_->setString(nameTexts_[i]);
    if (explainLabel_) explainLabel_->setString(explainTexts_[i]);
    if (explainFrame_) explainFrame_->setVisible(true);
    // A free choice leaves the balance untouched (adding its price and taking it off again could pass the
    // int limit on a large balance).
    if (freePurchase_ || goldBalance - kPrices[i] >= 0) {
        // Having exactly the price is enough, since a remainder of 0 passes the check.
        chosen_[i] = true;
        if (mark) {
            mark->setAction(kMarkOnAction);
            mark->setFrame(0);
            mark->setScale(1);
            mark->setVisible(true);
        }
        if (!freePurchase_) goldBalance -= kPrices[i];
        cost_ += kPrices[i];
        showCost();
        // Skill and relive are also recorded as event values at the moment of the tap, besides the
        // run flags that confirmItem sets.
        if (i == kSkillIndex) store->setEventValue(EventKey::kSkillExtra, 1);
        if (i == kReliveIndex) store->setEventValue(EventKey::kReliveExtra, 1);
        // The free gift card is the way to the week of log-in rewards (not while a tutorial drives the
        // screen).
        if (i == kGiftIndex && !freePurchase_) openGift();
        // Only a choice the gold does not cover gets past this point, to the hint below.
        return;
    }
    // Hint and gift card are pushed onto the parent, which therefore has to be a layer manager;
    // under any other parent, or none, the tap only logs.
    if (auto* stack = dynamic_cast<VkUILayerManager*>(getParent()))
        stack->pushLayer(HintLayer::create(this));
    else
        plat::log("PrepareLayer::preButtonClick ~~ no layer stack for the hint !!!");
}

void PrepareLayer::openGift() {
    auto* stack = dynamic_cast<VkUILayerManager*>(getParent());
    if (!stack) {
        plat::log("PrepareLayer::openGift ~~ no layer stack for the gift !!!");
        return;
    }
    // Today's reward still waiting is claimed here; once it is, the card shows the week so far.
    if (!DengLuJiangLi::showIfDue(stack)) stack->pushLayer(GiftLayer::create());
}

void PrepareLayer::confirmItem() {
    VkEventSaver* store = VkEventSaver::getInstance();
    store->setEventValue(EventKey::kGoldTotal, goldBalance);
    // Keeps doUpdate from taking this write for an outside change. With 1000 stored and 800
    // written, the difference of -200 would otherwise be taken off a second time.
    storedGold_ = goldBalance;
    store->save();
    Global* global = Global::instance();
    // The indices follow the order of kPrices. The gift at index 5 has no flag, as its effect is
    // the card opened by the tap.
    if (chosen_[0]) global->setisBuySkill(true);
    if (chosen_[1]) global->setisBuyDefence(true);
    if (chosen_[2]) global->setisBuyAttack(true);
    if (chosen_[3]) global->setisBuyRelive(true);
    if (chosen_[4]) global->setisBuyMoney(true);
}

// The free mode stays on for the rest of this layer's life.
void PrepareLayer::teacherBuyZhuangBei() {
    cost_ = 0;
    showCost();
    freePurchase_ = true;
}

void PrepareLayer::teacherStastGame() {
    // Checked before confirmItem, so a start that is already under way is not saved and flagged
    // again.
    if (leaving_) return;
    confirmItem();
    leaveFor(ScreenFlow::Screen::Battle);
}

void PrepareLayer::leaveFor(ScreenFlow::Screen screen) {
    leaving_ = true;
    ScreenFlow::show(screen);
}
