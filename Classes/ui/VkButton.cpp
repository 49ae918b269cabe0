/*
 * Turns touches into clicks through the inherited state: a press is accepted only from normal and
 * enters pressing; release, cancel or leaving the button enters released. Depending on the event
 * type, the touch's start, its end or update calls activate, which runs the listeners. A fast
 * stroke and onEnter set the state back to normal.
 */
#include "ui/VkButton.h"

#include "base/AudioManager.h"
#include "plat/Touch.h"

#include <cmath>

void VkButton::registerListener(ClickListener listener, intptr_t value) {
    firstListener = std::move(listener);
    userValue = value;
}

void VkButton::registerListener(PlainListener listener) {
    secondListener = std::move(listener);
}

void VkButton::activate() {
    if (!getIsEnable()) return;
    AudioManager::getInstance()->playEffectMusic("music/button.mp3");
    // Held: a listener may close the screen that owns the button.
    const plat::RefPtr<VkButton> self(this);
    // Copied: a listener may register another one.
    const ClickListener first = firstListener;
    const PlainListener second = secondListener;
    if (first) first(this, userValue);
    if (second) second();
}

plat::Vec2 VkButton::touchPoint(const plat::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

bool VkButton::isVisibleUpToRoot() const {
    for (const plat::Node* node = this; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

bool VkButton::isPressable() const {
    return getIsEnable() && !getIsDead() && isVisibleUpToRoot();
}

bool VkButton::isHeld() const {
    return getState() == kStatePressed || getState() == kStatePressing;
}

bool VkButton::doTouchBegan(plat::Touch* touch, plat::Event*) {
    if (getState() != kStateNormal || !getIsEnable() || !isVisibleUpToRoot()) return false;
    if (!containsPoint(touchPoint(touch))) return false;
    setState(kStatePressing);
    if (getEventType() == kEventOnPress) activate();
    return true;
}

void VkButton::doTouchMoved(plat::Touch* touch, plat::Event*) {
    if (!isHeld()) return;
    const plat::Vec2 step = touch->getLocation() - touch->getPreviousLocation();
    // Measured per move event, not from where the press began: two steps of 6 keep the press, one
    // of 11 drops it.
    if (std::fabs(step.x) > kFastStroke || std::fabs(step.y) > kFastStroke) {
        setState(kStateNormal);
        return;
    }
    if (!containsPoint(touchPoint(touch))) setState(kStateReleased);
}

void VkButton::doTouchEnded(plat::Touch* touch, plat::Event*) {
    // isHeld is checked because a stroke or a move off the button may already have dropped the
    // press.
    if (isHeld() && containsPoint(touchPoint(touch)) && getEventType() == kEventOnRelease) activate();
    setState(kStateReleased);
}

void VkButton::doTouchCancelled(plat::Touch*, plat::Event*) {
    if (isHeld()) setState(kStateReleased);
}

void VkButton::update(float dt) {
    VkWidget::update(dt);
    // One click per update call whatever dt is, so the click rate follows the frame rate.
    if (getEventType() == kEventWhileHeld && isHeld()) activate();
}

void VkButton::onEnter() {
    VkWidget::onEnter();
    // Re-arms a button left in released, which doTouchBegan would otherwise refuse.
    setState(kStateNormal);
}
