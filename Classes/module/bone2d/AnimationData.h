#pragma once
// One keyframe of a timeline. Which value field counts depends on the timeline kind: value is the angle
// (rotate) or x (translate, scale), color the packed 0xRRGGBBAA (colour), name the image (attachment).

#include <cstdint>
#include <string>

struct AnimationData {
    float time = 0;
    float value = 0;
    float y = 0;
    uint32_t color = 0;
    std::string name;
    // Transition to the next keyframe: all 0 linear, all -1 stepped, otherwise the control points
    // (cx1, cy1), (cx2, cy2) of a cubic Bezier from (0, 0) to (1, 1).
    float curve[4] = {0, 0, 0, 0};

    bool isLinear() const { return curve[0] == 0 && curve[1] == 0 && curve[2] == 0 && curve[3] == 0; }
    bool isStepped() const { return curve[0] == -1 && curve[1] == -1 && curve[2] == -1 && curve[3] == -1; }
    bool isCurve() const { return !isLinear() && !isStepped(); }
};
