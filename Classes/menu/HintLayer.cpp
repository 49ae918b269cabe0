/*
 * Builds the hint from two looks of one sprite set, the panel and its button, and keeps the opener
 * handed to init.
 */
#include "menu/HintLayer.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "ui/VkSpxButton.h"

bool HintLayer::init(VkUILayer* opener) {
    if (!VkUILayer::init()) return false;
    opener_ = opener;
    return true;
}

void HintLayer::onEnter() {
    VkPopUpLayer::onEnter();
    setIsShieldVisit(false);
    ResourcesManager* resources = ResourcesManager::getInstance();
    if (VkSpriteX* panel = resources->getSpriteX("4000009")) addChild(panel);
    if (VkSpxButton* closeButton = VkSpxButton::createVkSpxButton(resources->getSpriteX("4000009"), 1, 1)) {
        closeButton->registerListener(this, &HintLayer::HintButtonClick, 0);
        setBackButton(closeButton);
        addChildWidget(closeButton);
    }
}

void HintLayer::HintButtonClick(plat::Node*, intptr_t userValue) {
    // The button is registered with 0 and is also the back button, so both ways out end here.
    if (userValue == 0) close();
}
