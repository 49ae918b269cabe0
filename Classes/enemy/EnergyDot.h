#pragma once
// An energy dot: it flies straight to the power gauge at (0, 200) at 5 units per frame and adds the energy of
// one dot to the run when it arrives.

#include "enemy/MoveItem.h"

class EnergyDot : public MoveItem {
public:
    static EnergyDot* create() { return plat::makeAutoreleased<EnergyDot>(); }

    // The steps toward the gauge from the current position (none when already on it).
    void confirmDir();
    bool isArriving() const;
    void addEnergy();

    void onEnter() override;
    void doUpdate(float dt) override;

    float getStepX() const { return stepX; }
    float getStepY() const { return stepY; }

    // Where the dots fly: the power gauge on the left edge.
    static constexpr float kTargetX = 0;
    static constexpr float kTargetY = 200;

protected:
    EnergyDot() = default;
    friend struct plat::Creation;

    float stepX = 0;
    float stepY = 0;
    bool entered = false;
};
