#pragma once
// An action that runs for a duration, handing update() the fraction of it that has passed.

#include "plat/Action.h"

namespace plat {

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return float(elapsed_); }

protected:
    bool initWithDuration(float duration);

private:
    double elapsed_ = 0;
    bool firstTick_ = true;
};

} // namespace plat
