/*
 * Provides a node sized to the director's window size that can receive touches. It is registered
 * with the dispatcher while touch is enabled and the layer is running: onEnter() and onExit()
 * follow the running state, and setTouchEnabled() follows the switch.
 */
#include "plat/Layer.h"

#include "plat/Director.h"
#include "plat/TouchDispatcher.h"

namespace plat {

Layer* Layer::create() {
    return makeAutoreleased<Layer>();
}

bool Layer::init() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    if (touchEnabled_) unregisterWithTouchDispatcher();
    Node::onExit();
}

void Layer::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    // Outside the stage only the flag changes, and onEnter() registers later.
    if (!running_) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& dispatcher = Director::getInstance().getTouchDispatcher();
    if (touchMode_ == TouchMode::OneByOne)
        dispatcher.addTargetedDelegate(this, touchPriority_, swallowsTouches_);
    else
        dispatcher.addStandardDelegate(this, touchPriority_);
}

void Layer::unregisterWithTouchDispatcher() {
    TouchDispatcher& dispatcher = Director::getInstance().getTouchDispatcher();
    // Removing from both lists works whichever mode the layer was registered in.
    dispatcher.removeTargetedDelegate(this);
    dispatcher.removeStandardDelegate(this);
}

} // namespace plat
