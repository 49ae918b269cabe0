#pragma once
// Tracks the fingers on the battle, in the order they touched. The first finger steers: its latest location
// is the current point, and the drag anchor is where it touched or where the battle last re-anchored the
// drag at a border. When the first finger lifts, the next one takes over with its own location as the anchor.
// A touch the system cancels ends like a lifted finger, so a lost finger never leaves the witch in a drag.

#include "plat/Layer.h"
#include "plat/Ref.h"
#include "plat/Types.h"

#include <vector>

class TouchData;

class TouchLayer : public plat::Layer {
public:
    static TouchLayer* create() { return plat::makeAutoreleased<TouchLayer>(); }
    ~TouchLayer() override;

    bool init() override;

    bool isTouched() const { return !touches.empty(); }
    const plat::Vec2& getCurrentPoint() const { return currentPoint; }
    const plat::Vec2& getDragAnchor() const { return dragAnchor; }
    void setDragAnchor(const plat::Vec2& p) { dragAnchor = p; }
    // Counts the times a finger became the steering one (a first touch or a handover), so that the battle
    // can tell that the drag must start again from where the witch is.
    int getSteeringFingers() const { return steeringFingers; }
    const std::vector<plat::RefPtr<TouchData>>& getTouches() const { return touches; }

    void onTouchesBegan(const std::vector<plat::Touch*>& touchSet, plat::Event* event) override;
    void onTouchesMoved(const std::vector<plat::Touch*>& touchSet, plat::Event* event) override;
    void onTouchesEnded(const std::vector<plat::Touch*>& touchSet, plat::Event* event) override;
    void onTouchesCancelled(const std::vector<plat::Touch*>& touchSet, plat::Event* event) override;

protected:
    TouchLayer();
    friend struct plat::Creation;

private:
    std::vector<plat::RefPtr<TouchData>> touches;
    plat::Vec2 currentPoint;
    plat::Vec2 dragAnchor;
    int steeringFingers = 0;
};
