#pragma once
// Evaluates a colour channel: packed 0xRRGGBBAA keyframes blended per byte.

#include "Timeline.h"

#include <cstdint>

class TimelineColor : public Timeline {
public:
    using Timeline::Timeline;
    // Writes R, G, B, A at the time (after ckeckFrame); leaves them alone without keyframes.
    void updateFrame(float time, uint8_t rgba[4]) const;
    static void unpack(uint32_t color, uint8_t rgba[4]);
};
