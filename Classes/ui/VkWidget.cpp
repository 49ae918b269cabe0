/*
 * Passes touches down a tree of widgets, each remembering the child that claimed the current
 * touch. A claim is found front to back; moves, end and cancel then follow the remembered children
 * down and run each widget's own hook on the way back up. The child list is kept apart from the
 * node children and drops dead widgets in the frame update.
 */
#include "ui/VkWidget.h"

#include <algorithm>

void VkWidget::addChildWidget(VkWidget* widget, int z) {
    if (!widget) return;
    addChild(widget, z);
    if (childWidgets.empty() || z >= childWidgets.back()->getZOrder()) {
        childWidgets.emplace_back(widget);
        return;
    }
    // Inserting before the first higher z keeps equal ones in order of adding: a new 0 in 0, 0, 2
    // lands third.
    const auto later = std::find_if(childWidgets.begin(), childWidgets.end(),
                                    [z](const plat::RefPtr<VkWidget>& w) { return w->getZOrder() > z; });
    childWidgets.insert(later, plat::RefPtr<VkWidget>(widget));
}

void VkWidget::addChildWidget(VkWidget* widget) {
    if (widget) addChildWidget(widget, widget->getZOrder());
}

bool VkWidget::routeTouchBegan(plat::Touch* touch, plat::Event* event) {
    // The old claim is moved out first, so activeChild is already empty when the held child's
    // hooks run.
    if (activeChild) {
        // A new touch ends the one still held.
        const plat::RefPtr<VkWidget> held = std::move(activeChild);
        held->routeTouchEnded(touch, event);
    }
    // Held by reference: a hook may file or drop widgets while the touch is offered.
    const std::vector<plat::RefPtr<VkWidget>> children = childWidgets;
    int i = int(children.size()) - 1;
    for (; i >= 0; --i) {
        VkWidget* child = children[i].get();
        // Stops at the first child that lies behind or cannot take touches; i keeps that place for
        // the second loop. With z -1, 0 and 3, all visible and enabled, the order is 3, 0, this
        // widget, -1.
        if (!child || !child->isVisible() || !child->getIsEnable() || child->getZOrder() < 0) break;
        if (child->routeTouchBegan(touch, event)) {
            activeChild = child;
            return true;
        }
    }
    if (isVisible() && getIsEnable() && doTouchBegan(touch, event)) return true;
    // Goes on from where the first loop stopped, so no child is offered the touch twice; here
    // unusable children are skipped instead of ending the walk.
    for (; i >= 0; --i) {
        VkWidget* child = children[i].get();
        if (!child || !child->isVisible() || !child->getIsEnable()) continue;
        if (child->routeTouchBegan(touch, event)) {
            activeChild = child;
            return true;
        }
    }
    return false;
}

void VkWidget::routeTouchMoved(plat::Touch* touch, plat::Event* event) {
    // Copied, not moved out as at the end of a touch, because more moves may follow. The widget's
    // own hook runs as well, even when a child holds the touch.
    if (const plat::RefPtr<VkWidget> held = activeChild) held->routeTouchMoved(touch, event);
    if (isVisible() && getIsEnable()) doTouchMoved(touch, event);
}

void VkWidget::routeTouchEnded(plat::Touch* touch, plat::Event* event) {
    if (const plat::RefPtr<VkWidget> held = std::move(activeChild)) held->routeTouchEnded(touch, event);
    if (isVisible() && getIsEnable()) doTouchEnded(touch, event);
}

void VkWidget::routeTouchCancelled(plat::Touch* touch, plat::Event* event) {
    if (const plat::RefPtr<VkWidget> held = std::move(activeChild)) held->routeTouchCancelled(touch, event);
    if (isVisible() && getIsEnable()) doTouchCancelled(touch, event);
}

void VkWidget::update(float dt) {
    SuperObj::update(dt);
    // A paused widget keeps its dead children as node children too: both lists wait for the same pass.
    if (getIsPauseUpdate()) return;
    std::erase_if(childWidgets, [](const plat::RefPtr<VkWidget>& w) { return w->getIsDead(); });
}
