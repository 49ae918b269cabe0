#pragma once
// The help screen: a panel with the game's instructions that slides down from above the canvas, swallows
// every touch while it is open, and slides back up when closed.

#include "ui/VkUILayer.h"
#include <cstdint>

class HelpLayer : public VkUILayer {
public:
    static HelpLayer* create() { return plat::makeAutoreleased<HelpLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Id 0 closes the screen; other ids do nothing.
    void helpBtnClick(plat::Node* sender, intptr_t userValue);

protected:
    HelpLayer() = default;
    friend struct plat::Creation;

private:
    void doUpdate(float dt) override;
};
