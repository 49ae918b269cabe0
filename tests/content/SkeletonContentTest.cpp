// Every skeleton the code asks for parses with the game's reader, shows only pictures that its atlas and
// texture hold, and has every animation the code plays, each with visible motion; looping animations
// join up without a jump.

#include "ContentFiles.h"
#include "ContentInventory.h"

#include "module/bone2d/AnimationEntity.h"
#include "module/bone2d/Bone2dHelp.h"
#include "module/bone2d/BoneEntity.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

namespace {

// Loads each skeleton in the inventory and cross-checks its bones, slots, skin, atlas, texture and
// animations against one another. The fixture reads the bone file before a test body runs. The
// tests then look up in it the names found in the atlas and in the animation files, which they
// read on demand. The file names are all built from the skeleton's name and a suffix, so renaming
// a skeleton means renaming its whole set.
std::string skeletonFile(const std::string& name, const std::string& suffix) {
    return std::string(inventory::kSkeletonPackage) + "/" + name + suffix;
}

class SkeletonContent : public ::testing::TestWithParam<inventory::SkeletonNeed> {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on a parsed
    // skeleton.
    void SetUp() override {
        const std::string text = contentfiles::readText(skeletonFile(GetParam().name, ".json"));
        ASSERT_FALSE(text.empty());
        ASSERT_TRUE(Bone2dHelp::readBoneFile(&bones_, text.data(), text.size()));
        bones_.setName(GetParam().name);
    }

    // Returns false both for an empty text and for one the reader rejects. The entity must have
    // been built on bones_ by the caller.
    bool readAnimation(const std::string& animation, AnimationEntity& entity) {
        const std::string text =
            contentfiles::readText(skeletonFile(GetParam().name, "." + animation + ".json"));
        return !text.empty() && Bone2dHelp::readAnimationFile(&entity, text.data(), text.size());
    }

    // GoogleTest builds a new fixture for each test, so no state carries over. Animation entities
    // get a pointer to this member and must not outlive it.
    BoneEntity bones_;
};

TEST_P(SkeletonContent, HasOneDefaultSkinAndEverySlotHasItsBone) {
    ASSERT_NE(bones_.getRoot(), nullptr);
    ASSERT_EQ(bones_.getSkins().size(), 1u) << "the texture is found as NAME-texture only with one skin";
    EXPECT_EQ(bones_.getSkins().begin()->first, "default");
    ASSERT_GT(bones_.getTotalSlot(), 0);
    for (int i = 0; i < bones_.getTotalSlot(); ++i) {
        const SlotData* slot = bones_.getSlot(i);
        EXPECT_NE(bones_.getSkeleton(slot->boneName), nullptr) << slot->name;
        // A slot may start without an attachment, in which case there is no picture to look up.
        if (!slot->attachmentName.empty()) {
            EXPECT_NE(bones_.getSkin("default", slot->name, slot->attachmentName), nullptr) << slot->name;
        }
    }
}

TEST_P(SkeletonContent, AtlasHoldsEveryPictureInsideTheTexture) {
    const std::string atlasText = contentfiles::readText(skeletonFile(GetParam().name, ".atlas.json"));
    // The atlas reader takes at most 20480 bytes.
    ASSERT_LE(atlasText.size(), 20480u);
    rapidjson::Document atlas;
    ASSERT_FALSE(atlas.Parse(atlasText.c_str()).HasParseError());
    const auto& frames = atlas["frames"];
    int w = 0, h = 0;
    ASSERT_TRUE(contentfiles::decodePicture(skeletonFile(GetParam().name, "-texture.png"), w, h));
    // Taking the first skin covers all the pictures because another test requires that there is
    // exactly one.
    for (const auto& [slotAndName, skin] : bones_.getSkins().begin()->second.entries) {
        const std::string key = skin.attachmentName + ".png";
        ASSERT_TRUE(frames.HasMember(key.c_str())) << key;
        const auto& r = frames[key.c_str()]["frame"];
        EXPECT_LE(r["x"].GetInt() + r["w"].GetInt(), w) << key;
        EXPECT_LE(r["y"].GetInt() + r["h"].GetInt(), h) << key;
        // A picture holds at most one texel per unit of its attachment, in the attachment's shape (to a texel):
        // skeletons the game only shows small keep smaller pictures.
        const float pw = float(r["w"].GetInt()), ph = float(r["h"].GetInt());
        EXPECT_LE(pw, skin.width) << key;
        EXPECT_LE(ph, skin.height) << key;
        // Both axes must be scaled alike, give or take the rounding to whole texels. An attachment
        // of 100 by 50 with a picture of 50 by 26 gives 0.50 and 0.52. The difference of 0.02 is
        // within 1.5 / 26, about 0.058.
        EXPECT_NEAR(pw / skin.width, ph / skin.height, 1.5f / std::min(pw, ph)) << key;
    }
}

TEST_P(SkeletonContent, EveryAnimationMovesAndNamesOnlyItsOwnParts) {
    for (const auto& name : GetParam().animations) {
        AnimationEntity animation(&bones_);
        ASSERT_TRUE(readAnimation(name, animation)) << name;
        EXPECT_GT(animation.getDuration(), 0.0f) << name;
        bool moves = false;
        // Keys are compared with the first key of their own list, so a list with one key, or with
        // equal keys, does not count as motion. One differing key on any bone is enough for the
        // whole animation.
        for (const auto& [bone, sort] : animation.getBoneAnimations()) {
            EXPECT_NE(bones_.getSkeleton(bone), nullptr) << name << ": bone " << bone;
            for (const auto& list : sort.lists)
                for (size_t i = 1; i < list.size(); ++i)
                    moves = moves || list[i].value != list[0].value || list[i].y != list[0].y;
        }
        for (const auto& [slot, sort] : animation.getSlotAnimations()) {
            bool found = false;
            // Slots are reached by index here, hence the linear search for the name.
            for (int i = 0; i < bones_.getTotalSlot(); ++i)
                found = found || bones_.getSlot(i)->name == slot;
            EXPECT_TRUE(found) << name << ": slot " << slot;
            // Pictures swapped in during playback must exist in the default skin too, not just
            // those a slot starts with.
            if (const auto* names = sort.get(TIMELINE_ATTACHMENT)) {
                for (const auto& key : *names) {
                    EXPECT_NE(bones_.getSkin("default", slot, key.name), nullptr) << name << ": " << key.name;
                }
            }
        }
        // The flag is set in the bone loop alone: an animation that merely swaps attachments
        // fails.
        EXPECT_TRUE(moves) << name << " has no visible motion";
    }
}

TEST_P(SkeletonContent, LoopingAnimationsEndWhereTheyStart) {
    const auto& need = GetParam();
    for (const auto& name : need.animations) {
        // Animations played once may end in another pose, so they are left out.
        if (std::find(need.playedOnce.begin(), need.playedOnce.end(), name) != need.playedOnce.end())
            continue;
        AnimationEntity animation(&bones_);
        ASSERT_TRUE(readAnimation(name, animation)) << name;
        for (const auto& [bone, sort] : animation.getBoneAnimations()) {
            // The loop depends on the rotate and scale constants bounding a consecutive range that
            // also indexes the lists.
            for (int kind = TIMELINE_ROTATE; kind <= TIMELINE_SCALE; ++kind) {
                const auto& list = sort.lists[size_t(kind)];
                // A single key holds one value throughout, so there is no seam to compare.
                if (list.size() < 2) continue;
                // Full turns are removed, since they end in the same pose: going from 10 to 370
                // degrees leaves 0 and passes, while 10 to 190 leaves 180 and fails.
                const float turn = kind == TIMELINE_ROTATE
                                       ? std::fmod(std::fabs(list.back().value - list.front().value), 360.0f)
                                       : 0;
                if (kind == TIMELINE_ROTATE)
                    EXPECT_NEAR(turn, 0.0f, 0.01f) << name << ": " << bone;
                else {
                    EXPECT_FLOAT_EQ(list.back().value, list.front().value) << name << ": " << bone;
                    EXPECT_FLOAT_EQ(list.back().y, list.front().y) << name << ": " << bone;
                }
                // The last key must lie at the very end. If it came earlier, the bone would stand
                // still until the loop restarts.
                EXPECT_FLOAT_EQ(list.back().time, animation.getDuration()) << name << ": " << bone;
            }
        }
    }
}

// The skeleton's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Inventory, SkeletonContent, ::testing::ValuesIn(inventory::skeletons()),
                         [](const auto& info) { return info.param.name; });

} // namespace
