/*
 * Blends packed colours channel by channel with the fraction from locate.
 */
#include "TimelineColor.h"

namespace {

// Truncates a blended channel; a fraction outside 0-1 (before the first keyframe) is held to the byte range.
uint8_t toByte(float value) {
    // Written as a negated test so that NaN also becomes 0; converting NaN to an integer is
    // undefined.
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return uint8_t(value);
}

} // namespace

void TimelineColor::unpack(uint32_t color, uint8_t rgba[4]) {
    rgba[0] = uint8_t(color >> 24);
    rgba[1] = uint8_t(color >> 16);
    rgba[2] = uint8_t(color >> 8);
    rgba[3] = uint8_t(color);
}

void TimelineColor::updateFrame(float time, uint8_t rgba[4]) const {
    if (empty()) return;
    float p = 0;
    switch (locate(time, p)) {
    case Span::Start:
        unpack(start().color, rgba);
        break;
    case Span::Last:
        unpack(last().color, rgba);
        break;
    case Span::Between: {
        uint8_t from[4], to[4];
        unpack(start().color, from);
        unpack(end().color, to);
        for (int i = 0; i < 4; ++i) {
            // Equal channels are copied: the weighted sum may round to just below the value, and
            // truncation would then lose one step.
            rgba[i] = from[i] == to[i] ? from[i] : toByte((1 - p) * from[i] + p * to[i]);
        }
        break;
    }
    }
}
