#pragma once
// A multi-touch handler: it receives, per phase, the set of touches that no targeted handler swallowed.

#include <vector>

namespace plat {

class Event;
class Touch;

class StandardTouchDelegate {
public:
    virtual ~StandardTouchDelegate() = default;
    virtual void onTouchesBegan(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesMoved(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesEnded(const std::vector<Touch*>& touches, Event* event) {}
    virtual void onTouchesCancelled(const std::vector<Touch*>& touches, Event* event) {}
};

} // namespace plat
