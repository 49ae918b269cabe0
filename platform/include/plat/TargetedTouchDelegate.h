#pragma once
// A handler that takes touches one at a time: it claims a touch by answering true when it begins, and then
// alone receives that touch's moves, end or cancellation.

namespace plat {

class Event;
class Touch;

class TargetedTouchDelegate {
public:
    virtual ~TargetedTouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch, Event* event) { return false; }
    virtual void onTouchMoved(Touch* touch, Event* event) {}
    virtual void onTouchEnded(Touch* touch, Event* event) {}
    virtual void onTouchCancelled(Touch* touch, Event* event) {}
};

} // namespace plat
