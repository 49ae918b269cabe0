#pragma once
// The about screen: a panel with the game's credits that slides down from above the canvas, swallows every
// touch while it is open, and slides back up when closed.

#include "menu/InfoPanelLayer.h"

class AboutLayer : public InfoPanelLayer {
public:
    static AboutLayer* create() { return plat::makeAutoreleased<AboutLayer>(); }

    // Id 0 closes the screen; other ids do nothing.
    void aboutBtnClick(plat::Node* sender, intptr_t userValue) { panelBtnClick(sender, userValue); }

protected:
    AboutLayer() : InfoPanelLayer("aboutWords", 17) {}
    friend struct plat::Creation;
};
