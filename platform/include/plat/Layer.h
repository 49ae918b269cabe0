#pragma once
// A canvas-sized node that can take touches: once touch is enabled it registers itself with the touch
// dispatcher while it is in the running scene, as a multi-touch handler (the default) or as a targeted one
// that claims single touches and, unless told otherwise, swallows them.

#include "plat/Node.h"
#include "plat/StandardTouchDelegate.h"
#include "plat/TargetedTouchDelegate.h"

namespace plat {

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Mode, priority and swallowing take effect at the next registration (re-enable touch to apply them now).
    void setTouchMode(TouchMode mode) { touchMode_ = mode; }
    TouchMode getTouchMode() const { return touchMode_; }
    void setTouchPriority(int priority) { touchPriority_ = priority; }
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows) { swallowsTouches_ = swallows; }
    bool isSwallowsTouches() const { return swallowsTouches_; }

    // Registers with the dispatcher according to the mode; subclasses may register differently.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

protected:
    friend struct Creation;
    Layer() = default;

private:
    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::AllAtOnce;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
};

} // namespace plat
