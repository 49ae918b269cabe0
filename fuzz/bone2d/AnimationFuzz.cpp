// Feeds arbitrary bytes to the animation reader and plays what it read on a small skeleton at awkward
// times: it must log and go on, never crash or hang.
#include "FuzzInput.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"
#include "module/bone2d/TimelineColor.h"

#include "plat/Log.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace {

// A chain of three bones with two slots, one with an attachment and one without. run() looks up
// the bone "root" by name, so that name has to stay.
const char SKELETON[] = R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 5},
    {"name": "hand", "parent": "arm", "rotation": 30}],
    "slots": [{"name": "body", "bone": "root", "attachment": "body"}, {"name": "armSlot", "bone": "arm"}]})";

void run(const uint8_t* data, size_t size) {
    static BoneEntity skeleton;
    // The comma expression reads and links the skeleton once, on the first input; the size leaves
    // out the literal's closing null.
    static const bool loaded =
        (Bone2dHelp::readBoneFile(&skeleton, SKELETON, sizeof SKELETON - 1), skeleton.linkIndex(), true);
    (void)loaded;

    AnimationEntity animation(&skeleton);
    Bone2dHelp::readAnimationFile(&animation, reinterpret_cast<const char*>(data), size, "fuzz");

    // Every bone is made before the next loop links any, because a child may come up before its
    // parent. The map owns the bones, and addChild gets plain pointers.
    std::map<std::string, std::unique_ptr<Bone>> bones;
    for (const auto& [name, bone] : skeleton.getBones())
        bones[name] = Bone::createByBoneData(bone.get());
    for (const auto& [name, bone] : skeleton.getBones()) {
        if (bone->parent) bones[bone->parent->name]->addChild(bones[name].get());
        bones[name]->setAnimation(animation.getBoneAnimation(name));
    }
    const float d = animation.getDuration();
    // Covers the start, the end, a time past the end, a negative one and a jump back to 0. A
    // duration of 2 gives 0, 0.25, 0.67, 2, 3, -1, 0.
    const float times[] = {0, 0.25f, d / 3, d, d + 1, -1, 0};
    for (const float t : times) {
        bones["root"]->updateBone(t);
        for (const auto& [slot, lists] : animation.getSlotAnimations()) {
            if (const auto* keys = lists.get(TIMELINE_COLOR)) {
                // Made anew for each time, so unlike the bones it carries no position over from
                // the time before.
                TimelineColor color(keys);
                uint8_t rgba[4] = {};
                color.ckeckFrame(t);
                color.updateFrame(t, rgba);
            }
            if (const auto* keys = lists.get(TIMELINE_ATTACHMENT)) {
                // The frame index goes straight in as a subscript, so a wrong one shows up as a
                // bad read.
                Timeline images(keys);
                images.ckeckFrame(t);
                (void)(*keys)[images.getFrameIndex()].name.size();
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] { run(data, size); });
}
