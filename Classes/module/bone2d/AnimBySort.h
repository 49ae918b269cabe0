#pragma once
// The keyframe lists of one bone or one slot in one animation, indexed by timeline kind.

#include "AnimationData.h"

#include <array>
#include <vector>

enum TimelineKind : int {
    TIMELINE_ROTATE = 0,
    TIMELINE_TRANSLATE = 1,
    TIMELINE_SCALE = 2,
    TIMELINE_COLOR = 3,
    TIMELINE_ATTACHMENT = 4,
    TIMELINE_KIND_COUNT = 5,
};

struct AnimBySort {
    // A list is only ever filled by adding keyframes, so an empty list is a list the animation lacks.
    std::array<std::vector<AnimationData>, TIMELINE_KIND_COUNT> lists;

    // The keyframes of that kind in file order, or null when there are none.
    const std::vector<AnimationData>* get(int kind) const {
        if (kind < 0 || kind >= TIMELINE_KIND_COUNT || lists[kind].empty()) return nullptr;
        return &lists[kind];
    }
};
