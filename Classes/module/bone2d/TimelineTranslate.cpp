/*
 * Blends a pair of values with one shared eased fraction; the pair's x is stored in the keyframe's
 * value field, its y in y.
 */
#include "TimelineTranslate.h"

void TimelineTranslate::updateFrame(float time, float& x, float& y) const {
    if (empty()) return;
    float p = 0;
    switch (locate(time, p)) {
    case Span::Start:
        x = start().value;
        y = start().y;
        break;
    case Span::Last:
        x = last().value;
        y = last().y;
        break;
    case Span::Between:
        x = (1 - p) * start().value + p * end().value;
        y = (1 - p) * start().y + p * end().y;
        break;
    }
}
