#pragma once
// One bone of a skeleton's setup pose, as read from the skeleton file.

#include <string>
#include <vector>

struct SlotData;

struct SkeletonData {
    std::string name;
    std::string parentName; // empty for the root bone
    float length = 0;       // kept from the file; the runtime does not use it
    float x = 0, y = 0;     // relative to the parent
    float rotation = 0;     // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    // Links resolved by BoneEntity::linkIndex.
    SlotData* slot = nullptr;
    SkeletonData* parent = nullptr;
    std::vector<SkeletonData*> children; // in ascending order of their names
};
