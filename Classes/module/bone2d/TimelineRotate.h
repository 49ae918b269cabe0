#pragma once
// Evaluates a rotate channel, turning the short way round between keyframe angles.

#include "Timeline.h"

class TimelineRotate : public Timeline {
public:
    using Timeline::Timeline;
    // Writes the angle in degrees at the time (after ckeckFrame); leaves it alone without keyframes.
    void updateFrame(float time, float& angle) const;
    // When a and b are further apart than the other way round, angles above 180 are taken as negative.
    static void filtrateAngle(float& a, float& b);
};
