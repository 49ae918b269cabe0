#include "menu/DengLuJiangLi.h"

#include "app/AudioManager.h"
#include "menu/CurTime.h"
#include "plat/Actions.h"
#include "plat/Log.h"
#include "plat/Menu.h"
#include "plat/MenuItemImage.h"
#include "plat/Sprite.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"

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

const plat::Vec2 kSlots[DengLuJiangLi::kDays] = {{-200, 60},   {-55, 60}, {53, 60},   {162, 60},
                                                 {-110, -110}, {0, -110}, {110, -110}};
const plat::Vec2 kStampOffset(45, -25);

bool isDay(int d) {
    return d >= 1 && d <= DengLuJiangLi::kDays;
}

plat::Sprite* picture(const std::string& path) {
    plat::Sprite* sprite = plat::Sprite::create(path);
    if (!sprite) plat::log("DengLuJiangLi ~~ picture missing (%s)", path.c_str());
    return sprite;
}

} // namespace

plat::Vec2 DengLuJiangLi::slotPosition(int d) {
    return isDay(d) ? kSlots[d - 1] : plat::Vec2();
}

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
            stamps[d - 1]->setPosition(kStampOffset);
            stamps[d - 1]->setVisible(false);
            addChild(stamps[d - 1].get());
        }
    }
    setState(dayNum);
    CurTime::instance()->getCurTime();
    return true;
}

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
    runAction(plat::Sequence::create({plat::DelayTime::create(0.6f), plat::MoveTo::create(0.5f, away)}));
}

void DengLuJiangLi::lingQu() {
    if (shieldEvent || claimed) return;
    claimed = true;
    VkEventSaver* saver = VkEventSaver::getInstance();
    if (isDay(dayNum)) {
        for (const Reward& reward : kRewards[dayNum - 1])
            saver->setEventValue(reward.key, std::max(0, saver->getEventValue(reward.key)) + reward.amount);
    }
    if (saver->save() != 0) plat::log("DengLuJiangLi::lingQu ~~ the reward could not be saved");
    leave();
}

void DengLuJiangLi::teacherLingQu() {
    if (claimed) return;
    claimed = true;
    leave();
}
