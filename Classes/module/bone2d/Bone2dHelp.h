#pragma once
// The skeleton and animation file readers, and the animation lookup that skeleton sprites use to find
// animations by "skeleton/animation" key.

#include <cstddef>
#include <functional>
#include <string>

class AnimationEntity;
class BoneEntity;

class Bone2dHelp {
public:
    // Parse a file's bytes into the entity; false (after one log line) when the parse stopped early, in which
    // case what was read up to that point stays in the entity. The file name only appears in log lines.
    static bool readBoneFile(BoneEntity* entity, const char* bytes, size_t length,
                             const std::string& fileName = std::string());
    static bool readAnimationFile(AnimationEntity* entity, const char* bytes, size_t length,
                                  const std::string& fileName = std::string());

    // The registry that owns the animations installs its lookup here; without one nothing is found.
    using AnimationLookup = std::function<AnimationEntity*(const std::string& key)>;
    static void setAnimationLookup(AnimationLookup lookup);
    static AnimationEntity* findAnimation(const std::string& key);
};
