#include "menu/InfoPanelLayer.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "engine/xml/VkXml.h"
#include "plat/Label.h"
#include "ui/VkSpxButton.h"

#include <utility>

namespace {
constexpr float kShownY = 240;
constexpr float kHiddenY = plat::kCanvasHeight + 100;
constexpr float kSlideInStep = 20;
constexpr float kSlideOutStep = 30;
constexpr float kCloseY = 200;
const plat::Vec2 kTextAt(-40, 150);
} // namespace

InfoPanelLayer::InfoPanelLayer(std::string textKey, float fontSize, float closeX)
    : textKey_(std::move(textKey)), fontSize_(fontSize), closeX_(closeX) {}

void InfoPanelLayer::onEnter() {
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
        close->registerListener(this, &InfoPanelLayer::panelBtnClick, 0);
        setBackButton(close);
        close->setPosition(closeX_, kCloseY);
        addChildWidget(close);
    }
    plat::Label* text = plat::Label::create(VkXml::sharedXml()->getStringByKey(textKey_), "Arial", fontSize_);
    text->setColor(plat::Color3B{255, 255, 255});
    text->setPosition(kTextAt);
    addChild(text, 1);
    setPosition(plat::kCanvasWidth / 2, kHiddenY);
    setState(0);
    scheduleUpdate();
}

void InfoPanelLayer::onExit() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    VkUILayer::onExit();
}

void InfoPanelLayer::doUpdate(float) {
    if (getState() == 0) {
        setPositionY(getPositionY() - kSlideInStep);
        if (getPositionY() <= kShownY) {
            setPositionY(kShownY);
            setState(1);
        }
    } else if (getState() == 2) {
        setPositionY(getPositionY() + kSlideOutStep);
        if (getPositionY() >= kHiddenY) setIsDead(true);
    }
}

void InfoPanelLayer::panelBtnClick(plat::Node*, intptr_t userValue) {
    if (userValue == 0) setState(2);
}
