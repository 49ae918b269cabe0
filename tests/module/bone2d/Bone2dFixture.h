#pragma once
// Loads the test skeleton and animation files for the bone2d tests; log lines are captured with LogCapture.

#include "FileContents.h"
#include "LogCapture.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/Log.h"

#include <memory>
#include <string>
#include <vector>

namespace bone2dtest {

inline std::string fixtureText(const std::string& name) {
    return fileText(std::string(BROOM_TEST_DIR) + "/fixtures/" + name);
}

// A linked skeleton read from a fixture file (or from the given text).
inline std::unique_ptr<BoneEntity> loadSkeleton(const std::string& name, const std::string& text = {}) {
    auto entity = std::make_unique<BoneEntity>();
    entity->setName(name);
    const std::string json = text.empty() ? fixtureText(name + ".json") : text;
    Bone2dHelp::readBoneFile(entity.get(), json.data(), json.size(), name);
    entity->linkIndex();
    return entity;
}

inline std::unique_ptr<AnimationEntity> loadAnimation(BoneEntity* skeleton, const std::string& file,
                                                      const std::string& name) {
    auto entity = std::make_unique<AnimationEntity>(skeleton);
    const std::string json = fixtureText(file);
    Bone2dHelp::readAnimationFile(entity.get(), json.data(), json.size(), file);
    entity->setSkeletonName(skeleton ? skeleton->getName() : "");
    entity->setAnimationName(name);
    return entity;
}

} // namespace bone2dtest
