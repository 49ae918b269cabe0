#pragma once
// A pop-up screen on a layer stack: it grows from the centre when it enters, takes every touch while it is
// open, and shrinks away and leaves the stack once closed. Its state is 0 while it grows, 1 while it is
// open and 2 while it shrinks.

#include "ui/VkUILayer.h"

class VkPopUpLayer : public VkUILayer {
public:
    void onEnter() override;
    void onExit() override;

protected:
    VkPopUpLayer() = default;

    // Starts the shrinking (once); a close while it still grows stops the growing first.
    void close();

private:
    void doUpdate(float dt) override;
};
