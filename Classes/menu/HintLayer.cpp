#include "menu/HintLayer.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "plat/Actions.h"
#include "ui/VkSpxButton.h"

namespace {
constexpr int kGrowTag = 1;
} // namespace

bool HintLayer::init(VkUILayer* opener) {
    if (!VkUILayer::init()) return false;
    opener_ = opener;
    return true;
}

void HintLayer::onEnter() {
    VkUILayer::onEnter();
    setIsShieldUpDate(false);
    setIsShieldEvent(true);
    setIsShieldVisit(false);
    setPosition(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2);
    ResourcesManager* resources = ResourcesManager::getInstance();
    if (VkSpriteX* panel = resources->getSpriteX("4000009")) addChild(panel);
    if (VkSpxButton* close = VkSpxButton::createVkSpxButton(resources->getSpriteX("4000009"), 1, 1)) {
        close->registerListener(this, &HintLayer::HintButtonClick, 0);
        setBackButton(close);
        addChildWidget(close);
    }
    setScale(0.02f);
    plat::Action* grow = plat::ScaleTo::create(0.3f, 1);
    grow->setTag(kGrowTag);
    runAction(grow);
    setState(0);
    scheduleUpdate();
}

void HintLayer::onExit() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    VkUILayer::onExit();
}

void HintLayer::doUpdate(float) {
    if (getState() == 0 && getScale() >= 1) {
        setState(1);
    } else if (getState() == 2 && getScale() <= 0.05f) {
        setIsDead(true);
    }
}

void HintLayer::HintButtonClick(plat::Node*, intptr_t userValue) {
    if (userValue != 0 || getState() == 2) return;
    // A tap while the hint still grows must not leave the growing running against the shrinking.
    stopActionByTag(kGrowTag);
    setState(2);
    runAction(plat::ScaleTo::create(0.2f, 0.0001f));
}
