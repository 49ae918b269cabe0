#pragma once
// One slot of the draw order: the bone that carries it and the attachment of the setup pose.

#include <cstdint>
#include <string>

struct SkeletonData;

struct SlotData {
    std::string name;
    std::string boneName;
    uint32_t color = 0;           // packed 0xRRGGBBAA
    std::string attachmentName;   // empty: nothing shown in the setup pose
    SkeletonData* bone = nullptr; // resolved by BoneEntity::linkIndex
};
