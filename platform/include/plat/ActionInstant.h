#pragma once
// An action without duration: it does its work once, on its first step.

#include "plat/Action.h"

namespace plat {

class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

private:
    bool done_ = false;
};

} // namespace plat
