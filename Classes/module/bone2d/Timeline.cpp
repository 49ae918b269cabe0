/*
 * Keeps a cursor on the keyframe segment holding the current time and turns that segment's Bezier
 * handles into an easing fraction. ckeckFrame moves the cursor and marks the curve table stale;
 * locate then reads both, so ckeckFrame must have run first for the same time.
 */
#include "Timeline.h"

// Both ends count as inside, so a time exactly on a shared keyframe keeps the current segment. k +
// 1 must be a valid index.
bool Timeline::inSegment(int k, float time) const {
    return (*keyframes_)[k].time <= time && time <= (*keyframes_)[k + 1].time;
}

int Timeline::findSegment(float time) const {
    int lo = 0;
    int hi = int(keyframes_->size()) - 2;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        if (time < (*keyframes_)[mid].time) {
            hi = mid - 1;
        } else if (time > (*keyframes_)[mid + 1].time) {
            lo = mid + 1;
        } else {
            return mid;
        }
    }
    // No segment holds the time, as before the first keyframe or after the last one: fall back to
    // the first segment.
    return 0;
}

void Timeline::ckeckFrame(float time) {
    if (!keyframes_ || keyframes_->size() < 2) return;
    const int n = int(keyframes_->size());
    if (!inSegment(frame_, time)) {
        // Playing forward usually just enters the next segment, or wraps to the first one on looping.
        frame_ = frame_ + 1 >= n - 1 ? 0 : frame_ + 1;
        if (!inSegment(frame_, time)) frame_ = findSegment(time);
        curvePending_ = true;
    }
    const AnimationData& key = (*keyframes_)[frame_];
    if (curvePending_ && key.isCurve()) {
        computeCurve(key.curve[0], key.curve[1], key.curve[2], key.curve[3], curve_);
        curvePending_ = false;
    }
}

void Timeline::computeCurve(float cx1, float cy1, float cx2, float cy2, float table[6]) {
    const float tmp1x = -2 * cx1 + cx2;
    const float tmp1y = -2 * cy1 + cy2;
    const float tmp2x = 3 * (cx1 - cx2) + 1;
    const float tmp2y = 3 * (cy1 - cy2) + 1;
    // Handles (0.25, 0, 0.75, 1) give 0.075 + 0.0075 - 0.0005 = 0.082, the curve's x at step 0.1.
    table[0] = cx1 * 0.3f + tmp1x * 0.03f + tmp2x * 0.001f;
    table[1] = cy1 * 0.3f + tmp1y * 0.03f + tmp2y * 0.001f;
    table[2] = tmp1x * 0.06f + tmp2x * 0.006f;
    table[3] = tmp1y * 0.06f + tmp2y * 0.006f;
    table[4] = tmp2x * 0.006f;
    table[5] = tmp2y * 0.006f;
}

float Timeline::curvePercent(const float table[6], float percent) {
    float dfx = table[0], dfy = table[1], ddfx = table[2], ddfy = table[3];
    const float dddfx = table[4], dddfy = table[5];
    float x = dfx, y = dfy;
    for (int i = 0; i < 9; ++i) {
        if (x >= percent) {
            const float lastX = x - dfx;
            const float lastY = y - dfy;
            return lastY + (y - lastY) * (percent - lastX) / (x - lastX);
        }
        if (i == 8) break;
        dfx += ddfx;
        dfy += ddfy;
        ddfx += dddfx;
        ddfy += dddfy;
        x += dfx;
        y += dfy;
    }
    // Past the ninth point the curve is closed by a straight line to (1, 1).
    return y + (1 - y) * (percent - x) / (1 - x);
}

Timeline::Span Timeline::locate(float time, float& percent) const {
    percent = 0;
    if (keyframes_->size() < 2 || start().isStepped()) return Span::Start;
    if (time > last().time) return Span::Last;
    // Negative before the first keyframe: keys at 1 and 2 with time 0.5 give -0.5.
    percent = (time - start().time) / (end().time - start().time);
    if (start().isCurve()) percent = curvePercent(curve_, percent);
    return Span::Between;
}
