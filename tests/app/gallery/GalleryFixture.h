#pragma once
// Helpers of the content viewer tests: sprite data packed from the text fixtures, skeletons read from the
// fixture content, and captured log lines.

#include "ByteStream.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"
#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"

#include "plat/Log.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace gallerytest {

inline std::string fixturePath(const std::string& name) {
    return std::string(BROOM_TEST_DIR) + "/fixtures/" + name;
}

// The bytes of the sprite file described by a text fixture.
inline std::vector<uint8_t> packSprite(const std::string& name) {
    SPXFile file;
    std::string error;
    EXPECT_TRUE(SPXScript::pack(fileText(fixturePath(name)), file, error)) << error;
    return file.write();
}

// A white 64 x 64 texture registered in the texture cache under the key.
inline plat::Texture2D* whiteTexture(const std::string& key) {
    const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
    plat::Texture2D* texture = plat::Texture2D::createWithRGBA(64, 64, pixels.data());
    plat::TextureCache::getInstance().addTexture(key, texture);
    return texture;
}

// Sprite data from a text fixture, drawn from the texture.
inline SPXData* loadSprite(const std::string& name, plat::Texture2D* texture) {
    const std::vector<uint8_t> bytes = packSprite(name);
    return SPXData::data(*streamOf(bytes), texture, name);
}

// A linked, autoreleased skeleton read from the fixture content under the given name.
inline BoneEntity* loadSkeleton(const std::string& name) {
    BoneEntity* skeleton = BoneEntity::create();
    const std::string json = fileText(fixturePath("content/r2/kite.json"));
    Bone2dHelp::readBoneFile(skeleton, json.data(), json.size(), "kite.json");
    skeleton->setName(name);
    skeleton->linkIndex();
    return skeleton;
}

inline AnimationEntity* loadAnimation(BoneEntity* skeleton, const std::string& name) {
    AnimationEntity* animation = AnimationEntity::create(skeleton);
    const std::string json = fileText(fixturePath("content/r2/kite.flap.json"));
    Bone2dHelp::readAnimationFile(animation, json.data(), json.size(), "kite.flap.json");
    animation->setSkeletonName(skeleton->getName());
    animation->setAnimationName(name);
    return animation;
}

} // namespace gallerytest
