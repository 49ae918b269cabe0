#include "menu/GiftLayer.h"

#include "menu/DengLuJiangLi.h"
#include "plat/Actions.h"
#include "plat/LayerColor.h"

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
        panel = DengLuJiangLi::create(1);
        if (panel) {
            // A look at the week, not a claim: no day is uncovered and the claim button stays away.
            panel->setState(0);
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
