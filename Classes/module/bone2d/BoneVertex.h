#pragma once
// The 24-byte vertex record skeleton sprites draw from: position (z unused), colour bytes, texture
// coordinate.

#include <cstddef>
#include <cstdint>

struct BoneVertex {
    float x = 0, y = 0, z = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

static_assert(sizeof(BoneVertex) == 24, "the renderer is given a 24-byte stride");
static_assert(offsetof(BoneVertex, r) == 12 && offsetof(BoneVertex, u) == 16, "colour at 12, uv at 16");

// Six vertices (two triangles) per slot.
constexpr int kBoneVerticesPerSlot = 6;
