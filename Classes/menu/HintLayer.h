#pragma once
// The "not enough gold" hint of the preparation screen: it grows from the centre, takes every touch while
// it is open, and shrinks away when its button is tapped.

#include "menu/PrepareLayer.h"
#include "plat/Ref.h"
#include "ui/VkUILayer.h"
#include <cstdint>

class HintLayer : public VkUILayer {
public:
    static HintLayer* create(PrepareLayer* prepare) { return plat::makeAutoreleased<HintLayer>(prepare); }
    bool init(PrepareLayer* prepare);
    void onEnter() override;
    void onExit() override;

    // Id 0 closes the hint; other ids do nothing.
    void HintButtonClick(plat::Node* sender, intptr_t userValue);

    PrepareLayer* getPrepareLayer() const { return prepare_.get(); }

protected:
    HintLayer() = default;
    friend struct plat::Creation;

private:
    void doUpdate(float dt) override;

    // The screen that opened the hint.
    plat::RefPtr<PrepareLayer> prepare_;
};
