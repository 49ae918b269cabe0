/*
 * Pays a log-in reward once per calendar day, over a cycle that restarts after a missed day.
 * dayDue compares the stored claim with today, and showIfDue puts a panel for the resulting day on
 * the screen stack. The claim button runs lingQu, which pays, records and saves before leave plays
 * the stamp and the exit; the exit's last action calls onLeft, which marks the holding screen
 * dead. The tutorial's path shares the claimed flag and the exit but touches no stored value.
 */
#include "menu/DengLuJiangLi.h"

#include "base/AudioManager.h"
#include "menu/CurTime.h"
#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/LayerColor.h"
#include "plat/Log.h"
#include "plat/Menu.h"
#include "plat/MenuItemImage.h"
#include "plat/Sprite.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayer.h"
#include "ui/VkUILayerManager.h"

#include <algorithm>
#include <string>

namespace {

struct Reward {
    int key;
    int amount;
};

// What each day of the cycle pays.
const std::vector<Reward> kRewards[DengLuJiangLi::kDays] = {
    {{EventKey::kGoldTotal, 500}},
    {{EventKey::kBombStock, 1}, {EventKey::kGoldTotal, 1000}},
    {{EventKey::kGoldTotal, 1500}},
    {{EventKey::kBombStock, 1}, {EventKey::kShieldStock, 1}},
    {{EventKey::kGoldTotal, 2000}},
    {{EventKey::kGoldTotal, 3000}, {EventKey::kBombStock, 2}},
    {{EventKey::kBombStock, 4}, {EventKey::kShieldStock, 2}},
};

// Four cards above and three below, each row centred on the board so that no card reaches its border.
const plat::Vec2 kSlots[DengLuJiangLi::kDays] = {{-160, 60},   {-53, 60}, {53, 60},   {160, 60},
                                                 {-110, -110}, {0, -110}, {110, -110}};
// The stamp rests on its own card, a little below the middle, over the day's gift.
const plat::Vec2 kStampOffset(0, -10);

bool isDay(int d) {
    return d >= 1 && d <= DengLuJiangLi::kDays;
}

// Returns null after logging when the picture cannot be made, so callers test the result before
// using it.
plat::Sprite* picture(const std::string& path) {
    plat::Sprite* sprite = plat::Sprite::create(path);
    if (!sprite) plat::log("DengLuJiangLi ~~ picture missing (%s)", path.c_str());
    return sprite;
}

} // namespace

int DengLuJiangLi::dayDue() {
    VkEventSaver* saver = VkEventSaver::getInstance();
    CurTime::instance()->getCurTime();
    const int today = CurTime::instance()->getDayNumber();
    // This query also writes: with no claim on record it stores today as day 1 without paying, so
    // a start tomorrow finds day 2 due.
    if (!saver->hasEventValue(EventKey::kLoginRewardDay)) {
        recordClaim(1);
        saver->save();
        return 0;
    }
    const int last = saver->getEventValue(EventKey::kLoginRewardDay);
    // A clock set back does not pay again.
    if (today <= last) return 0;
    const int cycle = saver->getEventValue(EventKey::kLoginRewardCycle);
    // With day 100 and cycle 3 stored, day 101 gives 4 and day 102 gives 1. A stored cycle of 7,
    // or one out of range, also restarts at 1.
    if (today == last + 1 && cycle >= 1 && cycle < kDays) return cycle + 1;
    return 1;
}

void DengLuJiangLi::recordClaim(int day) {
    VkEventSaver* saver = VkEventSaver::getInstance();
    // Reads the clock again, so a panel opened before midnight and claimed after it is recorded
    // under the new date.
    CurTime::instance()->getCurTime();
    saver->setEventValue(EventKey::kLoginRewardDay, CurTime::instance()->getDayNumber());
    saver->setEventValue(EventKey::kLoginRewardCycle, day);
}

DengLuJiangLi* DengLuJiangLi::showIfDue(VkUILayerManager* stack) {
    // Runs ahead of the stack check, so the first-start record is written even when there is no
    // stack.
    const int day = dayDue();
    if (!stack || day == 0) return nullptr;
    DengLuJiangLi* panel = create(day);
    if (!panel) return nullptr;
    // A plain screen on the stack holds the panel, so the menu below takes no touch until the claim.
    VkUILayer* holder = VkUILayer::create();
    holder->addChild(plat::LayerColor::create(plat::Color4B{10, 6, 24, 150}));
    holder->addChild(panel);
    stack->pushLayer(holder);
    panel->setPosition(plat::kCanvasWidth / 2, 1000);
    panel->runAction(plat::MoveTo::create(0.5f, plat::Vec2(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2)));
    panel->onLeft = [holder] { holder->setIsDead(true); };
    plat::log("DengLuJiangLi ~~ day %d of the daily reward is due", day);
    return panel;
}

plat::Vec2 DengLuJiangLi::slotPosition(int d) {
    return isDay(d) ? kSlots[d - 1] : plat::Vec2();
}

// Day 5 rests at (-110, -120). A day outside 1 to 7 has no slot and yields the bare offset.
plat::Vec2 DengLuJiangLi::stampPosition(int d) {
    return slotPosition(d) + kStampOffset;
}

bool DengLuJiangLi::init(int day) {
    if (!plat::Layer::init()) return false;
    dayNum = day;
    if (plat::Sprite* background = picture("r4/DengLuBg.png")) addChild(background);
    plat::MenuItemImage* item =
        plat::MenuItemImage::create("r4/an_lqjl_a.png", "r4/an_lqjl_b.png", [this](plat::Ref*) {
            AudioManager::getInstance()->playEffectMusic("music/button.mp3");
            lingQu();
        });
    if (item) {
        item->setAnchorPoint(plat::Vec2(0, 0));
        item->setPosition(0, -235);
        claimMenu = plat::Menu::create({item});
    } else {
        // An empty menu stands in, because the lines below and setTeacher use claimMenu without a
        // null check.
        plat::log("DengLuJiangLi ~~ claim button pictures missing");
        claimMenu = plat::Menu::create();
    }
    claimMenu->setPosition(-100, -40);
    addChild(claimMenu.get());
    for (int d = 1; d <= kDays; ++d) {
        shades[d - 1] = picture("r4/H" + std::to_string(d) + ".png");
        if (shades[d - 1]) {
            shades[d - 1]->setPosition(slotPosition(d));
            addChild(shades[d - 1].get());
        }
    }
    for (int d = 1; d <= kDays; ++d) {
        stamps[d - 1] = picture("r4/Zhang.png");
        if (stamps[d - 1]) {
            // Stamps wait hidden near the panel's middle; the current day's flies from here to its
            // slot when claimed.
            stamps[d - 1]->setPosition(kStampOffset);
            stamps[d - 1]->setVisible(false);
            addChild(stamps[d - 1].get());
        }
    }
    setState(dayNum);
    CurTime::instance()->getCurTime();
    return true;
}

// For d = 4, days 1 to 3 are stamped and unshaded, day 4 is unshaded and days 5 to 7 stay shaded;
// d = 8 stamps the whole week. Stamps are never hidden again here, so a later call with a smaller
// d leaves the earlier ones showing.
void DengLuJiangLi::setState(int d) {
    for (const auto& shade : shades)
        if (shade) shade->setVisible(true);
    for (int k = 1; k < d && k <= kDays; ++k) {
        if (shades[k - 1]) shades[k - 1]->setVisible(false);
        if (stamps[k - 1]) {
            stamps[k - 1]->setVisible(true);
            stamps[k - 1]->setPosition(stampPosition(k));
        }
    }
    if (isDay(d) && shades[d - 1]) shades[d - 1]->setVisible(false);
}

void DengLuJiangLi::setTeacher() {
    claimMenu->setPositionX(-500);
    if (plat::Sprite* stand = picture("r4/an_lqjl_a.png")) {
        stand->setPosition(0, -225);
        addChild(stand);
    }
}

void DengLuJiangLi::jiangLiDongHua() {
    // A day out of range or a missing stamp picture skips only the animation; leave still sends
    // the panel away.
    if (!isDay(dayNum) || !stamps[dayNum - 1]) return;
    plat::Sprite* stamp = stamps[dayNum - 1].get();
    stamp->setVisible(true);
    stamp->setScale(4);
    stamp->runAction(plat::Spawn::create(
        {plat::MoveTo::create(0.3f, stampPosition(dayNum)), plat::ScaleTo::create(0.3f, 1)}));
}

void DengLuJiangLi::leave() {
    jiangLiDongHua();
    const plat::Vec2 away(plat::kCanvasWidth / 2, 2 * plat::kCanvasHeight);
    // The 0.6 second wait outlasts the 0.3 second stamp, so the stamp is seen at rest before the
    // panel moves.
    runAction(plat::Sequence::create(
        {plat::DelayTime::create(0.6f), plat::MoveTo::create(0.5f, away), plat::CallFunc::create([this] {
             if (onLeft) onLeft();
         })}));
}

void DengLuJiangLi::lingQu() {
    if (shieldEvent || claimed) return;
    // Set before paying, since the button can be pressed again while the panel is leaving; a
    // second press must not pay twice.
    claimed = true;
    VkEventSaver* saver = VkEventSaver::getInstance();
    if (isDay(dayNum)) {
        // A negative stored value counts as zero, so -1 bombs plus a reward of 1 makes 1.
        for (const Reward& reward : kRewards[dayNum - 1])
            saver->setEventValue(reward.key, std::max(0, saver->getEventValue(reward.key)) + reward.amount);
        // Recorded before the save below, so the payment and the claim date are written together.
        recordClaim(dayNum);
    }
    if (saver->save() != 0) plat::log("DengLuJiangLi::lingQu ~~ the reward could not be saved");
    leave();
}

// Ignores shieldEvent, which blocks only the panel's own button.
void DengLuJiangLi::teacherLingQu() {
    if (claimed) return;
    claimed = true;
    leave();
}
