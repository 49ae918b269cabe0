/*
 * Collects keyframes into per-bone and per-slot tables while an animation is loaded, and answers
 * lookups by name and timeline kind. Both tables are filled through one shared add, which also
 * keeps the duration up to date. Lookups never create entries; null means that there is nothing to
 * play.
 */
#include "AnimationEntity.h"

namespace {

const AnimBySort* find(const std::map<std::string, AnimBySort>& table, const std::string& name) {
    const auto it = table.find(name);
    return it == table.end() ? nullptr : &it->second;
}

} // namespace

AnimationEntity* AnimationEntity::create(BoneEntity* skeleton) {
    return plat::makeAutoreleased<AnimationEntity>(skeleton);
}

void AnimationEntity::add(std::map<std::string, AnimBySort>& table, int kind, const std::string& name,
                          const AnimationData& keyframe) {
    // Checked before table[name], which would otherwise create an entry for a keyframe that is
    // then dropped.
    if (kind < 0 || kind >= TIMELINE_KIND_COUNT) return;
    // Keyframes are appended unsorted, so the caller has to add them in the order of time.
    table[name].lists[kind].push_back(keyframe);
    if (keyframe.time > duration_) duration_ = keyframe.time;
}

void AnimationEntity::addBoneAnimation(int kind, const std::string& boneName, const AnimationData& keyframe) {
    add(boneAnimations_, kind, boneName, keyframe);
}

void AnimationEntity::addSlotAnimation(int kind, const std::string& slotName, const AnimationData& keyframe) {
    add(slotAnimations_, kind, slotName, keyframe);
}

const AnimBySort* AnimationEntity::getBoneAnimation(const std::string& boneName) const {
    return find(boneAnimations_, boneName);
}

const AnimBySort* AnimationEntity::getSlotAnimation(const std::string& slotName) const {
    return find(slotAnimations_, slotName);
}

const std::vector<AnimationData>* AnimationEntity::getBoneAnimation(int kind,
                                                                    const std::string& boneName) const {
    // Null covers an unknown bone, a kind out of range and an empty list alike, so callers need
    // only one check.
    const AnimBySort* lists = getBoneAnimation(boneName);
    return lists ? lists->get(kind) : nullptr;
}

const std::vector<AnimationData>* AnimationEntity::getSlotAnimation(int kind,
                                                                    const std::string& slotName) const {
    const AnimBySort* lists = getSlotAnimation(slotName);
    return lists ? lists->get(kind) : nullptr;
}
