#pragma once
// An information screen of the main menu: a panel with one text and a close button that slides down from
// above the canvas, swallows every touch while it is open, and slides back up when closed. The help and
// about screens differ only in their text, its size and the close button's place.

#include "ui/VkUILayer.h"
#include <cstdint>

#include <string>

class InfoPanelLayer : public VkUILayer {
public:
    void onEnter() override;
    void onExit() override;

protected:
    InfoPanelLayer(std::string textKey, float fontSize, float closeX);
    // Id 0 closes the screen; other ids do nothing.
    void panelBtnClick(plat::Node* sender, intptr_t userValue);

private:
    void doUpdate(float dt) override;

    std::string textKey_;
    float fontSize_;
    float closeX_;
};
