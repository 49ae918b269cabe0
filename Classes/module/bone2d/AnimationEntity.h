#pragma once
// One animation of one skeleton: keyframe lists per bone and per slot, and the animation's duration.
// Reference counted like the skeleton, which it holds.

#include "AnimBySort.h"
#include "BoneEntity.h"

#include "plat/Ref.h"

#include <map>
#include <string>

class AnimationEntity : public plat::Ref {
public:
    // A new autoreleased, empty animation of the skeleton.
    static AnimationEntity* create(BoneEntity* skeleton);
    bool init(BoneEntity* skeleton) {
        skeleton_ = skeleton;
        return true;
    }
    explicit AnimationEntity(BoneEntity* skeleton = nullptr) : skeleton_(skeleton) {}

    const std::string& getSkeletonName() const { return skeletonName_; }
    void setSkeletonName(const std::string& name) { skeletonName_ = name; }
    const std::string& getAnimationName() const { return animationName_; }
    void setAnimationName(const std::string& name) { animationName_ = name; }
    BoneEntity* getSkeleton() const { return skeleton_.get(); }
    void setSkeleton(BoneEntity* skeleton) { skeleton_ = skeleton; }
    // The largest keyframe time of all lists.
    float getDuration() const { return duration_; }

    // Append the keyframe to the list of that kind (kinds outside 0-4 are ignored).
    void addBoneAnimation(int kind, const std::string& boneName, const AnimationData& keyframe);
    void addSlotAnimation(int kind, const std::string& slotName, const AnimationData& keyframe);

    const AnimBySort* getBoneAnimation(const std::string& boneName) const;
    const AnimBySort* getSlotAnimation(const std::string& slotName) const;
    const std::vector<AnimationData>* getBoneAnimation(int kind, const std::string& boneName) const;
    const std::vector<AnimationData>* getSlotAnimation(int kind, const std::string& slotName) const;

    const std::map<std::string, AnimBySort>& getBoneAnimations() const { return boneAnimations_; }
    const std::map<std::string, AnimBySort>& getSlotAnimations() const { return slotAnimations_; }

private:
    void add(std::map<std::string, AnimBySort>& table, int kind, const std::string& name,
             const AnimationData& keyframe);

    std::string skeletonName_;
    std::string animationName_;
    std::map<std::string, AnimBySort> boneAnimations_;
    std::map<std::string, AnimBySort> slotAnimations_;
    plat::RefPtr<BoneEntity> skeleton_;
    float duration_ = 0;
};
