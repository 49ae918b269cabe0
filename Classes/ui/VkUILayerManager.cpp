/*
 * Runs a stack of screens as node children, the last child being the topmost. A new touch is
 * offered from the top down, and the layer that claims it becomes the active layer, which gets the
 * later moves and the end or cancel. A sweep scheduled on entering removes layers whose dead flag
 * is set.
 */
#include "ui/VkUILayerManager.h"

#include "plat/Director.h"
#include "plat/TouchDispatcher.h"
#include "ui/VkUILayer.h"

namespace {
const char* const kSweepKey = "VkUILayerManager::checkDeadLayer";
}

void VkUILayerManager::pushLayer(VkUILayer* layer) {
    if (!layer) return;
    // Appended after every other layer: the highest z keeps the newest on top whatever z the others have.
    const auto& children = getChildren();
    int z = 0;
    for (plat::Node* child : children)
        z = std::max(z, child->getZOrder());
    // With layers at z 0 and 5 the new one gets 5 and lies above the older 5 by order of adding.
    addChild(layer, z);
}

std::vector<VkUILayer*> VkUILayerManager::getLayers() const {
    std::vector<VkUILayer*> layers;
    for (plat::Node* child : getChildren())
        if (auto* layer = dynamic_cast<VkUILayer*>(child)) layers.push_back(layer);
    return layers;
}

void VkUILayerManager::onEnter() {
    plat::Node::onEnter();
    plat::Director::getInstance().getTouchDispatcher().addTargetedDelegate(this, kTouchPriority, true);
    schedule([this](float dt) { checkDeadLayer(dt); }, 0, kSweepKey);
}

void VkUILayerManager::onExit() {
    plat::Director::getInstance().getTouchDispatcher().removeTargetedDelegate(this);
    plat::Node::onExit();
}

void VkUILayerManager::checkDeadLayer(float) {
    // The list is a copy, so removing children does not disturb the walk.
    const std::vector<VkUILayer*> layers = getLayers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        VkUILayer* layer = *it;
        // Dead is tested before the shield, so a dead layer never stops the sweep. With a dead
        // layer on top, a live shielding one under it and another dead one at the bottom, only the
        // top one goes.
        if (layer->getIsDead()) {
            if (activeLayer.get() == layer) activeLayer.reset();
            removeChild(layer, true);
        } else if (layer->getIsShieldUpDate()) {
            return;
        }
    }
}

bool VkUILayerManager::onTouchBegan(plat::Touch* touch, plat::Event* event) {
    // An empty stack leaves the touch to other handlers.
    if (getChildrenCount() == 0) return false;
    activeLayer.reset();
    const std::vector<VkUILayer*> layers = getLayers();
    // Each layer is held while it is asked: its hooks may close or push layers.
    std::vector<plat::RefPtr<VkUILayer>> held(layers.begin(), layers.end());
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
        VkUILayer* layer = it->get();
        if (layer->routeTouchBegan(touch, event)) {
            activeLayer = layer;
            return true;
        }
        // The touch is claimed without an active layer, so its moves and end reach no layer.
        if (layer->getIsShieldEvent()) return true;
    }
    return false;
}

void VkUILayerManager::onTouchMoved(plat::Touch* touch, plat::Event* event) {
    // The local reference keeps the layer alive through the call, even if a hook makes the stack
    // drop it.
    if (const plat::RefPtr<VkUILayer> layer = activeLayer) layer->routeTouchMoved(touch, event);
}

void VkUILayerManager::onTouchEnded(plat::Touch* touch, plat::Event* event) {
    if (const plat::RefPtr<VkUILayer> layer = activeLayer) layer->routeTouchEnded(touch, event);
}

void VkUILayerManager::onTouchCancelled(plat::Touch* touch, plat::Event* event) {
    if (const plat::RefPtr<VkUILayer> layer = activeLayer) layer->routeTouchCancelled(touch, event);
}
