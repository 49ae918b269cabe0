#pragma once
// Evaluates a translate or scale channel: two values interpolated between keyframes.

#include "Timeline.h"

class TimelineTranslate : public Timeline {
public:
    using Timeline::Timeline;
    // Writes the channel's x and y at the time (after ckeckFrame); leaves them alone without keyframes.
    void updateFrame(float time, float& x, float& y) const;
};
