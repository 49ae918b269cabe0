#pragma once
// The "not enough gold" hint of the preparation screen: it grows from the centre, takes every touch while
// it is open, and shrinks away when its button is tapped.

#include "plat/Ref.h"
#include "ui/VkPopUpLayer.h"
#include <cstdint>

class HintLayer : public VkPopUpLayer {
public:
    static HintLayer* create(VkUILayer* opener) { return plat::makeAutoreleased<HintLayer>(opener); }
    bool init(VkUILayer* opener);
    void onEnter() override;

    // Id 0 closes the hint; other ids do nothing.
    void HintButtonClick(plat::Node* sender, intptr_t userValue);

    VkUILayer* getOpener() const { return opener_.get(); }

protected:
    HintLayer() = default;
    friend struct plat::Creation;

private:
    // The screen that opened the hint (the preparation screen).
    plat::RefPtr<VkUILayer> opener_;
};
