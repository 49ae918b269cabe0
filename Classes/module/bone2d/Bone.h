#pragma once
// A runtime bone of a skeleton sprite: its local pose (setup pose plus the animation's timelines) and its
// world transform, computed down the bone tree.

#include "AnimBySort.h"
#include "SkeletonData.h"
#include "TimelineRotate.h"
#include "TimelineTranslate.h"

#include <memory>
#include <optional>
#include <vector>

class Bone {
public:
    static std::unique_ptr<Bone> createByBoneData(const SkeletonData* data);

    const SkeletonData* getData() const { return data_; }
    Bone* getParent() const { return parent_; }
    const std::vector<Bone*>& getChildren() const { return children_; }
    // The tree is wired by the sprite that owns the bones.
    void addChild(Bone* child);

    // Local pose ← the setup pose.
    void resetPose();
    // Replaces the timelines by those of the given lists (none: no timelines).
    void setAnimation(const AnimBySort* lists);
    void initByAnimData(const AnimBySort* lists) { setAnimation(lists); }
    bool hasTimelines() const { return translate_ || rotate_ || scale_; }

    // Applies the timelines at the time, computes the world transform, then does the same for the children.
    void updateBone(float time);
    // Computes the world transform of this bone and its children without touching the local pose.
    void updateBoneXTimeline();
    void updateWorldTransform();

    // Current local pose (rotation in degrees, counter-clockwise).
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    // World rotation/scale matrix and world values.
    float m00 = 1, m01 = 0, m10 = 0, m11 = 1;
    float worldX = 0, worldY = 0, worldRotation = 0, worldScaleX = 1, worldScaleY = 1;

private:
    explicit Bone(const SkeletonData* data) : data_(data) {}
    void applyTimelines(float time);

    const SkeletonData* data_;
    Bone* parent_ = nullptr;
    std::vector<Bone*> children_; // owned by the sprite
    std::optional<TimelineTranslate> translate_;
    std::optional<TimelineRotate> rotate_;
    std::optional<TimelineTranslate> scale_;
};
