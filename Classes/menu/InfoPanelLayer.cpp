/*
 * Builds the panel, its close button, title and text on entry, places the whole layer above the
 * canvas and lets doUpdate move it. State 0 slides it down, state 1 holds it open, and state 2,
 * set by panelBtnClick, slides it up until the layer is marked dead. The children's positions
 * count from the layer, so only the layer moves.
 */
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
// Both steps are distances per update, not per second; closing is faster than opening.
constexpr float kSlideInStep = 20;
constexpr float kSlideOutStep = 30;
// The close button on the title ribbon's right, the title on the ribbon and the text in the middle of the
// page below it.
const plat::Vec2 kCloseAt(188, 354);
const plat::Vec2 kTitleAt(0, 354);
constexpr float kPageTop = 310;
constexpr float kPageBottom = -190;
constexpr float kTitleSize = 26;
const char* const kTitleFont = "LiberationSans-Bold.ttf";
} // namespace

InfoPanelLayer::InfoPanelLayer(std::string textKey, float fontSize)
    : textKey_(std::move(textKey)), fontSize_(fontSize) {}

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
        close->setPosition(kCloseAt);
        addChildWidget(close);
        close_ = close;
    }
    // The text's first paragraph is its title, set on the ribbon; the rest is centred on the page.
    std::string body = VkXml::sharedXml()->getStringByKey(textKey_);
    std::string title;
    // A text without an empty line has no title and goes to the page whole; otherwise both line
    // breaks are dropped along with the title.
    if (const size_t end = body.find("\n\n"); end != std::string::npos) {
        title = body.substr(0, end);
        body.erase(0, end + 2);
    }
    if (!title.empty()) {
        plat::Label* heading = plat::Label::create(title, kTitleFont, kTitleSize);
        heading->setColor(plat::Color3B{255, 240, 176});
        heading->setPosition(kTitleAt);
        addChild(heading, 1);
        title_ = heading;
    }
    plat::Label* text = plat::Label::create(body, "Arial", fontSize_);
    text->setColor(plat::Color3B{255, 255, 255});
    // The page runs from 310 down to -190, so its middle is 60 and its height 500; a text 625 high
    // is scaled to 0.8.
    text->setPosition(0, (kPageTop + kPageBottom) / 2);
    // A text taller than the page is set smaller rather than running off it.
    if (const float height = text->getContentSize().height; height > kPageTop - kPageBottom)
        text->setScale((kPageTop - kPageBottom) / height);
    addChild(text, 1);
    text_ = text;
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
            // The last step may pass the target, so the position is set to it exactly.
            setPositionY(kShownY);
            setState(1);
        }
    } else if (getState() == 2) {
        setPositionY(getPositionY() + kSlideOutStep);
        if (getPositionY() >= kHiddenY) setIsDead(true);
    }
}

void InfoPanelLayer::panelBtnClick(plat::Node*, intptr_t userValue) {
    // This works during the slide in as well; the panel then turns back from where it is.
    if (userValue == 0) setState(2);
}
