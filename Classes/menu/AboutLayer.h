#pragma once
// The about screen: a panel with the game's credits that slides down from above the canvas, swallows every
// touch while it is open, and slides back up when closed.

#include "ui/VkUILayer.h"
#include <cstdint>

class AboutLayer : public VkUILayer {
public:
    static AboutLayer* create() { return plat::makeAutoreleased<AboutLayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Id 0 closes the screen; other ids do nothing.
    void aboutBtnClick(plat::Node* sender, intptr_t userValue);

protected:
    AboutLayer() = default;
    friend struct plat::Creation;

private:
    void doUpdate(float dt) override;
};
