#pragma once
// The preparation screen's gift card opens this once today's log-in reward is claimed: the week of rewards
// over the screen, the days of this cycle claimed so far stamped and the rest still to come, so the player
// sees what coming back each day brings. It only shows the panel, swallows every touch while open, and a
// tap sends it away.

#include "plat/Ref.h"
#include "ui/VkUILayer.h"

class DengLuJiangLi;

class GiftLayer : public VkUILayer {
public:
    static GiftLayer* create() { return plat::makeAutoreleased<GiftLayer>(); }
    ~GiftLayer() override;

    void onEnter() override;
    void onExit() override;
    // Any tap while the panel is shown sends it away; it always claims the touch.
    bool doTouchBegan(plat::Touch* touch, plat::Event* event) override;

    DengLuJiangLi* getPanel() const { return panel.get(); }

    static constexpr int kStateShowing = 0;
    static constexpr int kStateShown = 1;
    static constexpr int kStateLeaving = 2;

protected:
    GiftLayer();
    friend struct plat::Creation;

private:
    void doUpdate(float dt) override;

    plat::RefPtr<DengLuJiangLi> panel;
    bool built = false;
};
