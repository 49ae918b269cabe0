/*
 * Keeps the fingers in a list whose front entry steers. Began appends, moved updates by id, and
 * ended or cancelled erases; whenever a new finger reaches the front, the current point and the
 * anchor are both set to its location and steeringFingers goes up.
 */
#include "battle/TouchLayer.h"

#include "battle/TouchData.h"
#include "plat/Touch.h"

TouchLayer::TouchLayer() = default;
TouchLayer::~TouchLayer() = default;

bool TouchLayer::init() {
    if (!plat::Layer::init()) return false;
    setTouchMode(TouchMode::AllAtOnce);
    setTouchEnabled(true);
    return true;
}

void TouchLayer::onTouchesBegan(const std::vector<plat::Touch*>& touchSet, plat::Event*) {
    const bool wasEmpty = touches.empty();
    for (plat::Touch* touch : touchSet) {
        TouchData* data = TouchData::create();
        data->setId(touch->getID());
        data->setPoint(touch->getLocation());
        touches.emplace_back(data);
    }
    // Fingers landing together count as one start, and the first of them steers.
    if (wasEmpty && !touches.empty()) {
        currentPoint = touches.front()->getPoint();
        dragAnchor = currentPoint;
        ++steeringFingers;
    }
}

void TouchLayer::onTouchesMoved(const std::vector<plat::Touch*>& touchSet, plat::Event*) {
    for (plat::Touch* touch : touchSet) {
        for (size_t i = 0; i < touches.size(); ++i) {
            if (touches[i]->getId() != touch->getID()) continue;
            touches[i]->setPoint(touch->getLocation());
            if (i == 0) currentPoint = touch->getLocation();
        }
    }
}

void TouchLayer::onTouchesEnded(const std::vector<plat::Touch*>& touchSet, plat::Event*) {
    bool firstRemoved = false;
    for (plat::Touch* touch : touchSet) {
        // Walking backwards keeps the remaining indexes valid while entries are erased.
        for (size_t i = touches.size(); i-- > 0;) {
            if (touches[i]->getId() != touch->getID()) continue;
            if (i == 0) firstRemoved = true;
            touches.erase(touches.begin() + long(i));
        }
    }
    // The handover waits until the whole batch is gone: if fingers 1 and 2 of three lift together,
    // finger 3 takes over and the counter rises once.
    if (firstRemoved && !touches.empty()) {
        currentPoint = touches.front()->getPoint();
        dragAnchor = currentPoint;
        ++steeringFingers;
    }
}

void TouchLayer::onTouchesCancelled(const std::vector<plat::Touch*>& touchSet, plat::Event* event) {
    onTouchesEnded(touchSet, event);
}
