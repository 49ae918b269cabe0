/*
 * Checks keyframe playback: finding the segment that holds a time, shaping the fraction across it
 * by a curve, and blending position, angle or colour with that fraction. Each test builds a vector
 * of keys, hands its address to a timeline, then calls ckeckFrame with a time before it reads the
 * segment or calls updateFrame with the same time. That order counts, because ckeckFrame picks the
 * segment and gets the curve table ready. The keys are declared ahead of the timeline so that they
 * outlive it.
 */
#include "module/bone2d/TimelineColor.h"
#include "module/bone2d/TimelineRotate.h"
#include "module/bone2d/TimelineTranslate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An empty curve leaves the key's curve at its default, which these tests play as linear; entries
// past the fourth are ignored.
AnimationData key(float time, float value, float y = 0, std::vector<float> curve = {}) {
    AnimationData k;
    k.time = time;
    k.value = value;
    k.y = y;
    for (size_t i = 0; i < curve.size() && i < 4; ++i)
        k.curve[i] = curve[i];
    return k;
}

AnimationData colorKey(float time, uint32_t color) {
    AnimationData k;
    k.time = time;
    k.color = color;
    return k;
}

// The exact cubic Bezier from (0,0) to (1,1): y at the x given, by bisection on the curve parameter.
float bezierY(float cx1, float cy1, float cx2, float cy2, float x) {
    // One axis of the curve. The end points are 0 and 1, so the (1-t)^3 term drops out and t^3
    // needs no factor.
    auto at = [](float c1, float c2, double t) {
        return 3 * (1 - t) * (1 - t) * t * c1 + 3 * (1 - t) * t * t * c2 + t * t * t;
    };
    double lo = 0, hi = 1;
    // Halving works only while x grows with t, which holds for control x values from 0 to 1.
    for (int i = 0; i < 60; ++i) {
        const double mid = (lo + hi) / 2;
        (at(cx1, cx2, mid) < x ? lo : hi) = mid;
    }
    return float(at(cy1, cy2, lo));
}

} // namespace

TEST(Timeline, CurveTableHoldsTheForwardDifferences) {
    float table[6];
    Timeline::computeCurve(0.25f, 0, 0.75f, 1, table);
    // x and y alternate: first, second, then third differences for steps of 0.1 in t. At t = 0.1 x
    // is 0.082 and at 0.2 it is 0.176, so the second step is 0.094 and the second difference
    // 0.012.
    const float expected[6] = {0.082f, 0.028f, 0.012f, 0.048f, -0.003f, -0.012f};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(table[i], expected[i], 1e-6) << i;
}

TEST(Timeline, CurvePercentFollowsTheBezier) {
    const float curves[][4] = {{0.25f, 0, 0.75f, 1}, {0.1f, 0.9f, 0.2f, 1}, {0.6f, 0, 0.9f, 0.4f}};
    for (const auto& c : curves) {
        float table[6];
        Timeline::computeCurve(c[0], c[1], c[2], c[3], table);
        for (float p : {0.05f, 0.2f, 0.5f, 0.8f, 0.95f, 1.0f}) {
            EXPECT_NEAR(Timeline::curvePercent(table, p), bezierY(c[0], c[1], c[2], c[3], p), 0.02)
                << c[0] << "," << c[1] << "," << c[2] << "," << c[3] << " at " << p;
        }
    }
    // With these control points x and y are the same polynomial, so the curve is y = x and the
    // tolerance can be tight.
    float diagonal[6];
    Timeline::computeCurve(0, 0, 1, 1, diagonal);
    for (float p : {0.0f, 0.3f, 0.77f, 1.0f})
        EXPECT_NEAR(Timeline::curvePercent(diagonal, p), p, 1e-5);
}

TEST(Timeline, SegmentTrackingStepsJumpsAndWraps) {
    const std::vector<AnimationData> keys = {key(0, 0), key(1, 0), key(2, 0), key(3, 0)};
    Timeline line(&keys);
    struct Step {
        float time;
        int segment;
    };
    // Forward play, a jump past the next segment, a wrap to the start, a time past the end.
    const Step steps[] = {{0.1f, 0}, {1.0f, 0}, {1.5f, 1}, {2.5f, 2},
                          {0.5f, 0}, {2.9f, 2}, {5.0f, 0}, {-1.0f, 0}};
    // One timeline takes all the steps, so each search starts from the segment the last one left.
    // Time 1.0 lies on a key and still counts as the end of segment 0.
    for (const Step& s : steps) {
        line.ckeckFrame(s.time);
        EXPECT_EQ(line.getFrameIndex(), s.segment) << "at " << s.time;
    }
    Timeline jump(&keys);
    jump.ckeckFrame(0.1f);
    jump.ckeckFrame(2.5f);
    EXPECT_EQ(jump.getFrameIndex(), 2);
}

TEST(Timeline, CurveTableIsComputedWhenEnteringACurvedSegment) {
    // The curve sits on the key that opens the segment, so it shapes times 1 to 2 only.
    const std::vector<AnimationData> keys = {key(0, 0), key(1, 0, 0, {0.25f, 0, 0.75f, 1}), key(2, 0)};
    Timeline line(&keys);
    line.ckeckFrame(0.5f);
    EXPECT_TRUE(line.isCurvePending()); // linear segment: nothing to compute
    line.ckeckFrame(1.5f);
    EXPECT_FALSE(line.isCurvePending());
    EXPECT_NEAR(line.getCurveTable()[0], 0.082f, 1e-6);
}

TEST(TimelineTranslate, InterpolatesHoldsAndExtends) {
    const std::vector<AnimationData> keys = {key(1, 0, 0), key(2, 10, 20)};
    TimelineTranslate line(&keys);
    struct Case {
        float time, x, y;
    };
    // Time 0.5 gives the fraction (0.5 - 1) / (2 - 1) = -0.5, so x runs on backwards to -5, while
    // times past the last key hold its value.
    const Case cases[] = {{1.5f, 5, 10}, {2.5f, 10, 20}, {2.0f, 10, 20}, {0.5f, -5, -10}};
    for (const Case& c : cases) {
        float x = 99, y = 99;
        line.ckeckFrame(c.time);
        line.updateFrame(c.time, x, y);
        EXPECT_FLOAT_EQ(x, c.x) << c.time;
        EXPECT_FLOAT_EQ(y, c.y) << c.time;
    }
}

TEST(TimelineTranslate, SteppedKeyframeHoldsUntilTheSegmentMovesOn) {
    // A curve of -1 marks a stepped key: at 0.9 x is still 3, where a linear blend would give 9.3.
    const std::vector<AnimationData> keys = {key(0, 3, 4, {-1, -1, -1, -1}), key(1, 10, 20), key(2, 0, 0)};
    TimelineTranslate line(&keys);
    float x = 0, y = 0;
    line.ckeckFrame(0.9f);
    line.updateFrame(0.9f, x, y);
    EXPECT_FLOAT_EQ(x, 3);
    EXPECT_FLOAT_EQ(y, 4);
    line.ckeckFrame(1.5f);
    line.updateFrame(1.5f, x, y);
    EXPECT_FLOAT_EQ(x, 5);
    EXPECT_FLOAT_EQ(y, 10);
}

TEST(TimelineTranslate, SingleKeyframeGivesItsValue) {
    const std::vector<AnimationData> keys = {key(0.5f, 7, 8)};
    TimelineTranslate line(&keys);
    float x = 0, y = 0;
    line.ckeckFrame(3);
    line.updateFrame(3, x, y);
    EXPECT_FLOAT_EQ(x, 7);
    EXPECT_FLOAT_EQ(y, 8);
}

TEST(TimelineRotate, TurnsTheShortWayRound) {
    struct Case {
        float from, to, time, angle;
    };
    // 350 to 10 is a turn of +20, not -340. From 200 to 10 the turn is +170, so half way is 285,
    // given as -75.
    const Case cases[] = {{350, 10, 0.5f, 0}, {10, 90, 0.5f, 50}, {200, 10, 0.5f, -75}, {10, 350, 0.25f, 5}};
    for (const Case& c : cases) {
        const std::vector<AnimationData> keys = {key(0, c.from), key(1, c.to)};
        TimelineRotate line(&keys);
        float angle = 0;
        line.ckeckFrame(c.time);
        line.updateFrame(c.time, angle);
        EXPECT_FLOAT_EQ(angle, c.angle) << c.from << " -> " << c.to;
    }
}

TEST(TimelineColor, BlendsOnlyTheChannelsThatDiffer) {
    const std::vector<AnimationData> keys = {colorKey(0, 0xff000000), colorKey(1, 0x00ff00ff)};
    TimelineColor line(&keys);
    uint8_t rgba[4] = {};
    line.ckeckFrame(0.5f);
    line.updateFrame(0.5f, rgba);
    EXPECT_EQ(rgba[0], 127);
    EXPECT_EQ(rgba[1], 127);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(rgba[3], 127);

    // At time 0 the fraction is -1, so the second channel would be 32 - 223 = -191 and is held at
    // 0. The equal channels must still be written, as rgba holds the earlier result.
    const std::vector<AnimationData> same = {colorKey(1, 0x10203040), colorKey(2, 0x10FF3040)};
    TimelineColor held(&same);
    // Before the first keyframe the fraction is negative; channels stay within the byte range.
    held.ckeckFrame(0);
    held.updateFrame(0, rgba);
    EXPECT_EQ(rgba[0], 0x10);
    EXPECT_EQ(rgba[1], 0);
    EXPECT_EQ(rgba[3], 0x40);
}
