/*
 * Completes an action in a single step by applying its end state, update(1).
 */
#include "plat/ActionInstant.h"

namespace plat {

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    done_ = true;
    update(1);
}

} // namespace plat
