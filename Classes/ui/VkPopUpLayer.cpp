/*
 * Animates a layer from a tiny scale to full size and, once closed, down again until it marks
 * itself dead. The layer's state says which scale test applies on each update, and the dead flag
 * lets the layer stack's sweep remove it.
 */
#include "ui/VkPopUpLayer.h"

#include "plat/Actions.h"

namespace {
constexpr int kGrowTag = 1;
constexpr int kGrowing = 0, kOpen = 1, kShrinking = 2;
constexpr float kGrowSeconds = 0.3f, kShrinkSeconds = 0.2f;
constexpr float kStartScale = 0.02f, kGoneScale = 0.05f;
} // namespace

void VkPopUpLayer::onEnter() {
    VkUILayer::onEnter();
    setIsShieldUpDate(false);
    setIsShieldEvent(true);
    setPosition(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2);
    setScale(kStartScale);
    plat::Action* grow = plat::ScaleTo::create(kGrowSeconds, 1);
    grow->setTag(kGrowTag);
    runAction(grow);
    setState(kGrowing);
    scheduleUpdate();
}

void VkPopUpLayer::onExit() {
    unscheduleAllCallbacks();
    unscheduleUpdate();
    VkUILayer::onExit();
}

void VkPopUpLayer::doUpdate(float) {
    // The state must be checked with the scale: a pop-up starts at 0.02, already under the 0.05
    // that counts as gone, and only the shrinking state may turn that into a dead flag.
    if (getState() == kGrowing && getScale() >= 1) {
        setState(kOpen);
    } else if (getState() == kShrinking && getScale() <= kGoneScale) {
        setIsDead(true);
    }
}

void VkPopUpLayer::close() {
    if (getState() == kShrinking) return;
    // A close while the pop-up still grows must not leave the growing running against the shrinking.
    stopActionByTag(kGrowTag);
    setState(kShrinking);
    // The target lies below kGoneScale, so the shrinking passes the test in doUpdate.
    runAction(plat::ScaleTo::create(kShrinkSeconds, 0.0001f));
}
