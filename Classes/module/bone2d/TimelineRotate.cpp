/*
 * Blends two angles after moving them onto the shorter arc.
 */
#include "TimelineRotate.h"

#include <cmath>

void TimelineRotate::filtrateAngle(float& a, float& b) {
    const float apart = std::fabs(b - a);
    // For 350 and 10 the gap is 340 against 20 the other way, so 350 becomes -10 and halfway gives
    // 0, not 180.
    if (apart <= 360 - apart) return;
    if (a > 180) a -= 360;
    if (b > 180) b -= 360;
}

void TimelineRotate::updateFrame(float time, float& angle) const {
    if (empty()) return;
    float p = 0;
    switch (locate(time, p)) {
    case Span::Start:
        angle = start().value;
        break;
    case Span::Last:
        angle = last().value;
        break;
    case Span::Between: {
        float a = start().value;
        float b = end().value;
        filtrateAngle(a, b);
        angle = (1 - p) * a + p * b;
        break;
    }
    }
}
