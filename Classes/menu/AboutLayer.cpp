/*
 * Slides a panel through steps kept in the layer's state: 0 moves it down, 1 holds it still, and 2
 * moves it up until it marks itself dead. onEnter builds the children, places the layer at the
 * hidden height and starts the updates that drive doUpdate. The close button's callback only sets
 * state 2, and the next updates do the rest.
 */
#include "menu/AboutLayer.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "plat/Label.h"
#include "ui/VkSpxButton.h"

namespace {
constexpr float kShownY = 240;
constexpr float kHiddenY = plat::kCanvasHeight + 100;
// Both steps are distances per update, not per second, as doUpdate ignores its time argument.
constexpr float kSlideInStep = 20;
constexpr float kSlideOutStep = 30;
} // namespace

bool AboutLayer::init() {
    return VkUILayer::init();
}

void AboutLayer::onEnter() {
    VkUILayer::onEnter();
    setIsShieldEvent(true);
    setIsShieldUpDate(true);
    setIsShieldVisit(true);
    ResourcesManager* resources = ResourcesManager::getInstance();
    if (VkSpriteX* panel = resources->getSpriteX("4000004")) {
        panel->setAction(0);
        panel->setFrame(0);
        addChild(panel);
    }
    if (VkSpxButton* close = VkSpxButton::createVkSpxButton(resources->getSpriteX("1000008"), 4, 4)) {
        close->registerListener(this, &AboutLayer::aboutBtnClick, 0);
        close->setPosition(130, 200);
        addChildWidget(close);
    }
    plat::Label* text = plat::Label::create(VkXml::sharedXml()->getStringByKey("aboutWords"), "Arial", 17);
    text->setColor(plat::Color3B{255, 255, 255});
    text->setPosition(-40, 150);
    addChild(text, 1);
    setPosition(plat::kCanvasWidth / 2, kHiddenY);
    setState(0);
    scheduleUpdate();
}

void AboutLayer::onExit() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    VkUILayer::onExit();
}

void AboutLayer::doUpdate(float) {
    if (getState() == 0) {
        setPositionY(getPositionY() - kSlideInStep);
        // A step can overshoot, so the position is set back: from 250 it falls to 230 and is put
        // at 240.
        if (getPositionY() <= kShownY) {
            setPositionY(kShownY);
            setState(1);
        }
    } else if (getState() == 2) {
        setPositionY(getPositionY() + kSlideOutStep);
        if (getPositionY() >= kHiddenY) setIsDead(true);
    }
}

void AboutLayer::aboutBtnClick(plat::Node*, intptr_t userValue) {
    // This also works during the slide in, when the panel turns round from wherever it is.
    if (userValue == 0) setState(2);
}
