/*
 * Ties an action to its node; stopping clears only the current target.
 */
#include "plat/Action.h"

namespace plat {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

} // namespace plat
