#pragma once
// The help screen: a panel with the game's instructions that slides down from above the canvas, swallows
// every touch while it is open, and slides back up when closed.

#include "menu/InfoPanelLayer.h"

class HelpLayer : public InfoPanelLayer {
public:
    static HelpLayer* create() { return plat::makeAutoreleased<HelpLayer>(); }

    // Id 0 closes the screen; other ids do nothing.
    void helpBtnClick(plat::Node* sender, intptr_t userValue) { panelBtnClick(sender, userValue); }

protected:
    HelpLayer() : InfoPanelLayer("helpWords", 22) {}
    friend struct plat::Creation;
};
