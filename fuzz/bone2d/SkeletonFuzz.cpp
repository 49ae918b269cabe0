// Feeds arbitrary bytes to the skeleton reader, links the result and poses its bone tree: it must log and go
// on, never crash or hang.
#include "FuzzInput.h"
#include "module/bone2d/Bone.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/Log.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

namespace {

Bone* build(std::map<std::string, std::unique_ptr<Bone>>& bones, const SkeletonData* data) {
    auto& slot = bones[data->name];
    slot = Bone::createByBoneData(data);
    Bone* bone = slot.get();
    for (const SkeletonData* child : data->children)
        bone->addChild(build(bones, child));
    return bone;
}

void run(const uint8_t* data, size_t size) {
    BoneEntity skeleton;
    skeleton.setName("fuzz");
    Bone2dHelp::readBoneFile(&skeleton, reinterpret_cast<const char*>(data), size, "fuzz");
    skeleton.linkIndex();
    for (int i = 0; i < skeleton.getTotalSlot(); ++i) {
        const SlotData* slot = skeleton.getSlot(i);
        (void)skeleton.getSkin(skeleton.getCurrentSkinName(), slot->name, slot->attachmentName);
    }
    if (const SkeletonData* root = skeleton.getRoot()) {
        std::map<std::string, std::unique_ptr<Bone>> bones;
        build(bones, root)->updateBoneXTimeline();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzOneInput([&] { run(data, size); });
}
