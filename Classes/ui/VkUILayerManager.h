#pragma once
// The layer stack of a scene: the only touch handler of the menus. While in the scene it is a targeted touch
// handler at priority -128 (before the battle's own handlers) that offers each new touch to its layers from
// the topmost down, and every frame it removes the layers that closed themselves (set their dead flag),
// from the top down to the first live layer that shields updates. The last pushed layer is the topmost.

#include "plat/Node.h"
#include "plat/TargetedTouchDelegate.h"
#include "ui/VkUILayer.h"

#include <vector>

class VkUILayerManager : public plat::Node, public plat::TargetedTouchDelegate {
public:
    static constexpr int kTouchPriority = -128;

    static VkUILayerManager* create() { return plat::makeAutoreleased<VkUILayerManager>(); }

    // Adds the layer on top of the others; a missing layer is ignored.
    void pushLayer(VkUILayer* layer);
    // Has no effect: layers leave the stack by setting their dead flag.
    void popLayer() {}
    // The layers from the bottom to the topmost.
    std::vector<VkUILayer*> getLayers() const;
    VkUILayer* getActiveLayer() const { return activeLayer.get(); }

    // Removes dead layers from the topmost down, stopping at a live layer that shields updates.
    void checkDeadLayer(float dt);

    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(plat::Touch* touch, plat::Event* event) override;
    void onTouchMoved(plat::Touch* touch, plat::Event* event) override;
    void onTouchEnded(plat::Touch* touch, plat::Event* event) override;
    void onTouchCancelled(plat::Touch* touch, plat::Event* event) override;

protected:
    VkUILayerManager() = default;
    friend struct plat::Creation;

private:
    plat::RefPtr<VkUILayer> activeLayer;
};
