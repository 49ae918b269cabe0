#pragma once
// The state of one animated channel: which keyframe segment the time lies in and the Bezier table of that
// segment, kept between frames so that playing costs no search and no allocation.

#include "AnimationData.h"

#include <vector>

class Timeline {
public:
    explicit Timeline(const std::vector<AnimationData>* keyframes) : keyframes_(keyframes) {}

    // Moves the current segment to the one holding the time and prepares its curve.
    void ckeckFrame(float time);

    int getFrameIndex() const { return frame_; }
    const std::vector<AnimationData>* getKeyframes() const { return keyframes_; }
    bool isCurvePending() const { return curvePending_; }
    const float* getCurveTable() const { return curve_; }

    // Forward differences (dfx, dfy, ddfx, ddfy, dddfx, dddfy) of the Bezier with the given control points,
    // for ten steps of 0.1.
    static void computeCurve(float cx1, float cy1, float cx2, float cy2, float table[6]);
    // The curve's y at x = percent, by walking the table's nine points and interpolating between them.
    static float curvePercent(const float table[6], float percent);

protected:
    // Where the time falls after ckeckFrame: the value to use is the segment start's, the last keyframe's, or
    // between start and end at the returned fraction.
    enum class Span { Start, Last, Between };
    Span locate(float time, float& percent) const;
    const AnimationData& start() const { return (*keyframes_)[frame_]; }
    const AnimationData& end() const { return (*keyframes_)[frame_ + 1]; }
    const AnimationData& last() const { return keyframes_->back(); }
    bool empty() const { return !keyframes_ || keyframes_->empty(); }

private:
    int findSegment(float time) const;
    bool inSegment(int k, float time) const;

    const std::vector<AnimationData>* keyframes_; // not owned
    bool curvePending_ = true;
    int frame_ = 0;
    float curve_[6] = {0, 0, 0, 0, 0, 0};
};
