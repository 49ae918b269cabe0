/*
 * Checks bone and attachment arithmetic against numbers worked out by hand, without a BonySprite.
 * A small tree builder turns skeleton data into linked bones; a test then gives a bone or an
 * attachment its timelines, updates it and reads the resulting fields. Attachments go through a
 * fixed order: skin data first, then updateOffset for the four corners around the bone, then
 * updateWithBone, which places those corners in the world as six vertices.
 */
#include "Bone2dFixture.h"

#include "module/bone2d/Attachment.h"
#include "module/bone2d/Bone.h"

#include "plat/SpriteFrame.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <map>

using namespace bone2dtest;

namespace {

// The runtime bones of a linked skeleton, wired as the sprite wires them.
struct BoneTree {
    std::map<std::string, std::unique_ptr<Bone>> bones;
    // Works depth first: the map owns the new bone under its name, then each child is built the
    // same way and linked by plain pointer. Names must be unique within a skeleton, since a second
    // bone of the same name would replace, and so destroy, the first.
    Bone* build(const SkeletonData* data) {
        auto& slot = bones[data->name];
        slot = Bone::createByBoneData(data);
        Bone* bone = slot.get();
        for (const SkeletonData* child : data->children)
            bone->addChild(build(child));
        return bone;
    }
};

AnimBySort listsWith(int kind, std::vector<AnimationData> keys) {
    AnimBySort lists;
    lists.lists[kind] = std::move(keys);
    return lists;
}

AnimationData angleKey(float time, float angle) {
    AnimationData k;
    k.time = time;
    k.value = angle;
    return k;
}

} // namespace

TEST(Bone, WorldTransformsDownAChain) {
    const auto stick = loadSkeleton("stick");
    BoneTree tree;
    Bone* root = tree.build(stick->getRoot());
    // One call on the root is enough: the update passes down to the arm and the hand, each
    // composed with its parent's transform.
    root->updateBoneXTimeline();
    struct Expected {
        const char* name;
        float x, y, rotation, scaleX, scaleY;
    };
    // root (10, 0) turned 90°; arm 5 along it at scale 2; hand (3, 1) in the arm's doubled x space.
    const Expected expected[] = {
        {"root", 10, 0, 90, 1, 1}, {"arm", 10, 5, 90, 2, 1}, {"hand", 9, 11, 60, 2, 0.5f}};
    // For the hand, x 3 doubles to 6 along the arm's upward direction and y 1 points left, so (10,
    // 5) becomes (10 − 1, 5 + 6) = (9, 11).
    for (const Expected& e : expected) {
        const Bone& bone = *tree.bones.at(e.name);
        EXPECT_NEAR(bone.worldX, e.x, 1e-4) << e.name;
        EXPECT_NEAR(bone.worldY, e.y, 1e-4) << e.name;
        EXPECT_FLOAT_EQ(bone.worldRotation, e.rotation) << e.name;
        EXPECT_FLOAT_EQ(bone.worldScaleX, e.scaleX) << e.name;
        EXPECT_FLOAT_EQ(bone.worldScaleY, e.scaleY) << e.name;
    }
    const Bone& hand = *tree.bones.at("hand");
    EXPECT_NEAR(hand.m00, 1.0f, 1e-5);        // cos 60 × 2
    EXPECT_NEAR(hand.m01, -0.4330127f, 1e-5); // −sin 60 × 0.5
}

TEST(Bone, RotateTimelineTurnsTheShortWay) {
    SkeletonData data;
    BoneTree tree;
    Bone* bone = tree.build(&data);
    const AnimBySort lists = listsWith(TIMELINE_ROTATE, {angleKey(0, 350)});
    bone->setAnimation(&lists);
    bone->updateBone(0);
    EXPECT_FLOAT_EQ(bone->rotation, -10);

    // An absurd angle from a file must still come to rest in one step.
    const AnimBySort huge = listsWith(TIMELINE_ROTATE, {angleKey(0, 1e30f)});
    // At 1e30 taking off 360 leaves a float unchanged, so a loop that subtracts turns would never
    // end. The test asks only for a result within one turn.
    bone->setAnimation(&huge);
    bone->updateBone(0);
    EXPECT_LE(std::fabs(bone->rotation), 360.0f);
}

TEST(Bone, TranslateIsAddedToTheSetupAndScaleIsAbsolute) {
    SkeletonData data;
    data.x = 4;
    data.y = 5;
    data.scaleX = 3;
    BoneTree tree;
    Bone* bone = tree.build(&data);
    AnimBySort lists;
    AnimationData move;
    move.value = 1;
    move.y = 2;
    // The move is relative: 4 + 1 gives x 5 and 5 + 2 gives y 7. The scale replaces the setup
    // value, so scaleX 3 becomes 0.5, not 1.5.
    lists.lists[TIMELINE_TRANSLATE] = {move};
    AnimationData scale;
    scale.value = 0.5f;
    scale.y = 2;
    lists.lists[TIMELINE_SCALE] = {scale};
    bone->setAnimation(&lists);
    bone->updateBone(0);
    EXPECT_FLOAT_EQ(bone->x, 5);
    EXPECT_FLOAT_EQ(bone->y, 7);
    EXPECT_FLOAT_EQ(bone->scaleX, 0.5f);
    EXPECT_FLOAT_EQ(bone->scaleY, 2);

    // An animation without a translate list for the bone drops the old timeline: the setup position holds.
    const AnimBySort rotateOnly = listsWith(TIMELINE_ROTATE, {angleKey(0, 30)});
    bone->setAnimation(&rotateOnly);
    // The last update left x at 5 and y at 7; with no translate list to write them, resetPose
    // brings back the setup values.
    bone->resetPose();
    bone->updateBone(0);
    EXPECT_FLOAT_EQ(bone->x, 4);
    EXPECT_FLOAT_EQ(bone->y, 5);
    EXPECT_FLOAT_EQ(bone->rotation, 30);
}

TEST(Attachment, CornerOffsetsOfSkinEntries) {
    struct Case {
        SkinData skin;
        float corners[8]; // bottom-left, top-left, top-right, bottom-right
    };
    SkinData plain;
    plain.width = 20;
    plain.height = 10;
    // The centre is (4, 0) and the half size 4 by 2: the bottom-left (−4, −2) turned 90° becomes
    // (2, −4), and adding the centre gives (6, −4).
    SkinData turned;
    turned.x = 4;
    turned.width = 8;
    turned.height = 4;
    turned.rotation = 90;
    SkinData scaled;
    scaled.x = 1;
    scaled.y = 2;
    scaled.scaleX = 2;
    scaled.width = 6;
    scaled.height = 6;
    const Case cases[] = {{plain, {-10, -5, -10, 5, 10, 5, 10, -5}},
                          {turned, {6, -4, 2, -4, 2, 4, 6, 4}},
                          {scaled, {-5, -1, -5, 5, 7, 5, 7, -1}}};
    for (const Case& c : cases) {
        Attachment attachment(nullptr, nullptr, nullptr, 0, nullptr);
        attachment.initBySkinData(&c.skin);
        attachment.updateOffset();
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(attachment.getOffsets()[i], c.corners[i], 1e-5) << i;
    }
    // Without skin data there is no box to measure, so updateOffset must leave all eight values at
    // zero.
    Attachment none(nullptr, nullptr, nullptr, 0, nullptr);
    none.updateOffset();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(none.getOffsets()[i], 0);
}

TEST(Attachment, WritesSixVerticesPlacedByTheBone) {
    SkeletonData data;
    data.x = 100;
    data.y = 50;
    data.rotation = 90;
    BoneTree tree;
    Bone* bone = tree.build(&data);
    bone->updateBoneXTimeline();
    SkinData skin;
    skin.width = 20;
    skin.height = 10;
    BoneVertex record[6];
    Attachment attachment(nullptr, nullptr, bone, 0, record);
    attachment.initBySkinData(&skin);
    attachment.updateOffset();
    // The corners become two triangles that share a diagonal: bottom-left, bottom-right, top-left,
    // then top-right, top-left, bottom-right. The first corner (−10, −5) turns to (5, −10) and
    // lands on (105, 40) from the bone at (100, 50).
    attachment.updateWithBone(record, bone);
    // Turned 90°: the entry's x runs up the canvas and its y to the left.
    const float expected[6][2] = {{105, 40}, {105, 60}, {95, 40}, {95, 60}, {95, 40}, {105, 60}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(record[i].x, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(record[i].y, expected[i][1], 1e-4) << i;
        EXPECT_EQ(record[i].z, 0);
    }
}

TEST(Attachment, DisplayFrameGivesTextureCoordinates) {
    const std::vector<uint8_t> pixels(64 * 32 * 4, 255);
    plat::RefPtr<plat::Texture2D> texture(plat::Texture2D::createWithRGBA(64, 32, pixels.data()));
    plat::RefPtr<plat::SpriteFrame> frame(
        plat::SpriteFrame::createWithTexture(texture.get(), plat::Rect(16, 8, 32, 16)));
    BoneVertex record[6];
    Attachment attachment(nullptr, nullptr, nullptr, 0, record);
    attachment.setDisplayFrame(frame.get());
    // Texture coordinates are filled in even without a bone. The frame spans 16 to 48 of 64 across
    // and 8 to 24 of 32 down, so both run from 0.25 to 0.75; v grows downwards, which gives the
    // bottom corners the larger one.
    attachment.updateWithBone(record, nullptr);
    const float uv[6][2] = {{0.25f, 0.75f}, {0.75f, 0.75f}, {0.25f, 0.25f},
                            {0.75f, 0.25f}, {0.25f, 0.25f}, {0.75f, 0.75f}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(record[i].u, uv[i][0]) << i;
        EXPECT_FLOAT_EQ(record[i].v, uv[i][1]) << i;
    }
}

TEST(Attachment, TintMultipliesTheSlotColour) {
    AnimationData orange;
    // Packed as red, green, blue, alpha from the high byte down: 255, 128, 0, 255.
    orange.color = 0xff8000ff;
    const AnimBySort lists = listsWith(TIMELINE_COLOR, {orange});
    Attachment attachment(nullptr, nullptr, nullptr, 0, nullptr);
    attachment.setAnimation(&lists);
    attachment.updateSlotTimeline(0);
    attachment.updateColor(plat::Color4B{255, 255, 255, 128});
    for (int i = 0; i < 4; ++i) {
        const BoneVertex& v = attachment.getQuad()[i];
        EXPECT_EQ(v.r, 255);
        EXPECT_EQ(v.g, 128);
        EXPECT_EQ(v.b, 0);
        EXPECT_EQ(v.a, 128);
    }
    // Without a colour timeline the slot colour is white, whatever the skeleton file said.
    attachment.setAnimation(nullptr);
    attachment.updateColor(plat::Color4B{10, 20, 30, 40});
    EXPECT_EQ(attachment.getQuad()[0].r, 10);
    EXPECT_EQ(attachment.getQuad()[0].a, 40);
}
