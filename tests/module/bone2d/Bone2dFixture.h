#pragma once
// Loads the test skeleton and animation files and captures log lines for the bone2d tests.

#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/Log.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace bone2dtest {

inline std::string fixtureText(const std::string& name) {
    std::ifstream in(std::string(BROOM_TEST_DIR) + "/fixtures/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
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

// Collects log lines for as long as it lives.
class LogCapture {
public:
    LogCapture() {
        plat::setLogSink(
            [](const char* line, void* user) { static_cast<LogCapture*>(user)->lines.push_back(line); },
            this);
    }
    ~LogCapture() { plat::setLogSink(nullptr, nullptr); }
    std::vector<std::string> lines;
};

} // namespace bone2dtest
