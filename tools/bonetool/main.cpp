// bonetool: checks skeleton content.
//   bonetool info SKELETON.json                   bones, slots and skin entries
//   bonetool pose SKELETON.json ANIMATION.json T  world transform of every bone at T seconds
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"
#include "module/bone2d/node/BonySprite.h"

#include "plat/Log.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Returns 2 for a wrong command line, so a script can tell it from the 1 returned when content
// fails to load.
int usage() {
    std::fprintf(stderr, "usage: bonetool info SKELETON.json\n"
                         "       bonetool pose SKELETON.json ANIMATION.json TIME\n");
    return 2;
}

// Leaves the output untouched when the file can't be opened. Binary mode keeps the bytes exactly
// as stored, and an empty file counts as read.
bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        plat::log("bonetool ~~ can not read (%s)", path.c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The skeleton is named after its file, as the content's load scripts name skeletons.
std::string skeletonName(const std::string& path) {
    // Only the last extension is cut: "a/hero.v2.json" gives "hero.v2". A name whose only dot
    // comes first, such as ".json", is kept whole rather than becoming empty.
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

// Shared by both commands. The name is set before parsing, and the index is linked only once the
// file has been read successfully; on false the caller must not use the skeleton.
bool loadSkeleton(const std::string& path, BoneEntity& skeleton) {
    std::string bytes;
    if (!readFile(path, bytes)) return false;
    skeleton.setName(skeletonName(path));
    if (!Bone2dHelp::readBoneFile(&skeleton, bytes.data(), bytes.size(), path)) return false;
    skeleton.linkIndex();
    return true;
}

// A missing parent or attachment is printed as "-", so each line keeps the same number of fields
// for tools that split on spaces.
int info(const std::string& path) {
    BoneEntity skeleton;
    if (!loadSkeleton(path, skeleton)) return 1;
    std::printf("skeleton %s: %zu bones, %d slots, %zu skins\n", skeleton.getName().c_str(),
                skeleton.getBones().size(), skeleton.getTotalSlot(), skeleton.getSkins().size());
    for (const auto& [name, bone] : skeleton.getBones()) {
        std::printf("bone %s parent %s\n", name.c_str(),
                    bone->parentName.empty() ? "-" : bone->parentName.c_str());
    }
    for (int i = 0; i < skeleton.getTotalSlot(); ++i) {
        const SlotData* slot = skeleton.getSlot(i);
        std::printf("slot %s bone %s attachment %s\n", slot->name.c_str(), slot->boneName.c_str(),
                    slot->attachmentName.empty() ? "-" : slot->attachmentName.c_str());
    }
    for (const auto& [skinName, skin] : skeleton.getSkins()) {
        for (const auto& [key, e] : skin.entries) {
            std::printf("skin %s %s x %g y %g rotation %g scale %g %g size %g %g\n", skinName.c_str(),
                        key.c_str(), e.x, e.y, e.rotation, e.scaleX, e.scaleY, e.width, e.height);
        }
    }
    return 0;
}

// The skeleton is declared before the animation and the sprite, which are both given its address,
// so it is destroyed after them. Keep that order when changing this function.
int pose(const std::string& skeletonPath, const std::string& animationPath, const char* timeText) {
    char* end = nullptr;
    const float time = std::strtof(timeText, &end);
    // The whole argument must be one finite number: "1.5" passes, while an empty text, "1.5s",
    // "nan" and "inf" all lead to the usage message before any file is opened.
    if (end == timeText || *end != '\0' || !std::isfinite(time)) return usage();

    BoneEntity skeleton;
    if (!loadSkeleton(skeletonPath, skeleton)) return 1;
    std::string bytes;
    if (!readFile(animationPath, bytes)) return 1;
    AnimationEntity animation(&skeleton);
    if (!Bone2dHelp::readAnimationFile(&animation, bytes.data(), bytes.size(), animationPath)) return 1;

    plat::RefPtr<BonySprite> sprite(BonySprite::create(&skeleton, "default"));
    // This must succeed before the root bone is fetched below, since failure here is reported as
    // the skeleton having no root.
    if (!sprite->initWithBoneEntity(&skeleton)) {
        plat::log("bonetool ~~ skeleton (%s) has no root bone", skeletonPath.c_str());
        return 1;
    }
    sprite->setAnimation(&animation);
    // World values are printed only after this update from the root, which comes after setting the
    // animation so that the pose reflects it at the given time.
    sprite->getRootBone()->updateBone(time);
    for (const auto& [name, bone] : sprite->getBones()) {
        std::printf("%s %.6g %.6g %.6g %.6g %.6g\n", name.c_str(), bone->worldX, bone->worldY,
                    bone->worldRotation, bone->worldScaleX, bone->worldScaleY);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // The argument count includes the program name, so info takes one path and pose takes two
    // paths and a time; any other count or word falls through to the usage text.
    if (argc == 3 && std::string(argv[1]) == "info") return info(argv[2]);
    if (argc == 5 && std::string(argv[1]) == "pose") return pose(argv[2], argv[3], argv[4]);
    return usage();
}
