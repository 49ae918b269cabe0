#include "menu/GiftLayer.h"

#include "engine/xml/VkXml.h"
#include "menu/DengLuJiangLi.h"
#include "plat/Actions.h"
#include "plat/LayerColor.h"
#include "save/EventKeys.h"

#include <algorithm>

namespace {
constexpr float kSlideSeconds = 0.3f;
const plat::Vec2 kShownAt(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2);
const plat::Vec2 kAwayAt(plat::kCanvasWidth / 2, -plat::kCanvasHeight / 2);
} // namespace

GiftLayer::GiftLayer() = default;
GiftLayer::~GiftLayer() = default;

void GiftLayer::onEnter() {
    VkUILayer::onEnter();
    setIsShieldEvent(true);
    setIsShieldUpDate(false);
    setIsShieldVisit(false);
    if (!built) {
        built = true;
        // The screen underneath dims while the week is shown.
        addChild(plat::LayerColor::create(plat::Color4B{0, 0, 0, 140}), -1);
        // The days of this cycle claimed so far, today's the last of them.
        const int claimed =
            std::clamp(VkXml::sharedXml()->duQvShuJv(EventKey::kLoginRewardCycle), 0, DengLuJiangLi::kDays);
        panel = DengLuJiangLi::create(std::max(claimed, 1));
        if (panel) {
            // A look at the week, not a claim: the claimed days stamped, the others shaded, and the claim
            // button stays away.
            panel->setState(claimed + 1);
            if (claimed < DengLuJiangLi::kDays && panel->getShade(claimed + 1))
                panel->getShade(claimed + 1)->setVisible(true);
            panel->setIsShieldEvent(true);
            if (panel->getClaimMenu()) panel->getClaimMenu()->setVisible(false);
            panel->setPosition(kAwayAt);
            addChild(panel.get());
            panel->runAction(plat::MoveTo::create(kSlideSeconds, kShownAt));
        }
        setState(kStateShowing);
    }
    scheduleUpdate();
}

void GiftLayer::onExit() {
    unscheduleUpdate();
    VkUILayer::onExit();
}

void GiftLayer::doUpdate(float) {
    if (!panel) {
        setIsDead(true);
        return;
    }
    if (getState() == kStateShowing && panel->getPosition() == kShownAt) setState(kStateShown);
    if (getState() == kStateLeaving && panel->getPosition() == kAwayAt) setIsDead(true);
}

bool GiftLayer::doTouchBegan(plat::Touch*, plat::Event*) {
    if (getState() == kStateShown && panel) {
        setState(kStateLeaving);
        panel->runAction(plat::MoveTo::create(kSlideSeconds, kAwayAt));
    }
    return true;
}
