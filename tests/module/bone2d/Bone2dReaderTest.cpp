/*
 * Feeds skeleton and animation JSON to Bone2dHelp and checks what ends up in BoneEntity and
 * AnimationEntity: lookups, links between bones and slots, skins, keyframes and the log lines for
 * bad input. Tests that use loadSkeleton see the entity after linkIndex and never see the reader's
 * return value; those that need that value call readBoneFile themselves and look at an unlinked
 * entity. The texture tests also work on the shared TextureCache and Renderer, so they empty the
 * cache, and put the backend back to null where they set one, before they end.
 */
#include "Bone2dFixture.h"

#include "plat/ImageLoader.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include "FileContents.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

using namespace bone2dtest;

TEST(Bone2dReader, ReadsBonesSlotsAndSkinsOfACommentedFile) {
    const auto stick = loadSkeleton("stick");
    ASSERT_EQ(stick->getBones().size(), 3u);
    ASSERT_NE(stick->getRoot(), nullptr);
    EXPECT_EQ(stick->getRoot()->name, "root");
    const SkeletonData* hand = stick->getSkeleton("hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->parentName, "arm");
    EXPECT_FLOAT_EQ(hand->rotation, -30);
    EXPECT_FLOAT_EQ(hand->scaleX, 1);
    EXPECT_FLOAT_EQ(hand->scaleY, 0.5f);
    EXPECT_FLOAT_EQ(stick->getSkeleton("arm")->length, 12);

    ASSERT_EQ(stick->getTotalSlot(), 3);
    EXPECT_EQ(stick->getSlot(1)->name, "armSlot");
    EXPECT_EQ(stick->getSlot(1)->color, 0xff8000ffu);
    EXPECT_EQ(stick->getSlot(0)->color, 0u);
    // Three slots have the indexes 0 to 2; an index just past either end gives null instead of
    // reading outside the list.
    EXPECT_EQ(stick->getSlot(3), nullptr);
    EXPECT_EQ(stick->getSlot(-1), nullptr);
    EXPECT_EQ(stick->getAvailableTotalSlot(), 2);

    const SkinData* arm = stick->getSkin("default", "armSlot", "arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->slotName, "armSlot");
    EXPECT_EQ(arm->attachmentName, "arm");
    EXPECT_FLOAT_EQ(arm->x, 4);
    EXPECT_FLOAT_EQ(arm->rotation, 90);
    EXPECT_FLOAT_EQ(arm->width, 8);
    // The second attachment of a slot starts from the defaults, not from the first one's values.
    const SkinData* arm2 = stick->getSkin("default", "armSlot", "arm2");
    ASSERT_NE(arm2, nullptr);
    EXPECT_FLOAT_EQ(arm2->rotation, 0);
    EXPECT_FLOAT_EQ(arm2->scaleX, 2);
    EXPECT_FLOAT_EQ(arm2->scaleY, 1);
    EXPECT_EQ(stick->getSkin("default", "handSlot", "fist")->slotName, "handSlot");
    // All three names must match: an unknown skin gives null, and so does an attachment that
    // exists but is asked for under another slot.
    EXPECT_EQ(stick->getSkin("other", "armSlot", "arm"), nullptr);
    EXPECT_EQ(stick->getSkin("default", "body", "arm"), nullptr);
}

// The file lists zeta, alpha, mid, but the linked children come out as alpha, mid, zeta. Code that
// walks the children by index therefore follows the names, not the order of the file.
TEST(Bone2dReader, LinkIndexBuildsTheTreeInNameOrder) {
    const auto tree = loadSkeleton("tree", R"({"bones": [{"name": "r"}, {"name": "zeta", "parent": "r"},
        {"name": "alpha", "parent": "r"}, {"name": "mid", "parent": "r"}],
        "slots": [{"name": "s", "bone": "mid"}]})");
    const SkeletonData* root = tree->getRoot();
    ASSERT_EQ(root->children.size(), 3u);
    EXPECT_EQ(root->children[0]->name, "alpha");
    EXPECT_EQ(root->children[1]->name, "mid");
    EXPECT_EQ(root->children[2]->name, "zeta");
    EXPECT_EQ(root->children[2]->parent, root);
    // Linking sets pointers both ways, from bone to slot and from slot to bone, and both must lead
    // to the objects the entity itself hands out.
    EXPECT_EQ(tree->getSkeleton("mid")->slot, tree->getSlot(0));
    EXPECT_EQ(tree->getSlot(0)->bone, tree->getSkeleton("mid"));
    EXPECT_EQ(tree->getSlotIndex(tree->getSlot(0)), 0);
    EXPECT_EQ(tree->getSlotIndex(nullptr), -1);
}

TEST(Bone2dReader, TheLastBoneWithoutParentIsTheRoot) {
    // Neither bone has a parent, so each qualifies as root and the one read later wins.
    const auto two = loadSkeleton("two", R"({"bones": [{"name": "first"}, {"name": "second"}]})");
    EXPECT_EQ(two->getRoot()->name, "second");
    // Replacing the root under its name by a bone with a parent leaves no dangling root.
    const auto replaced = loadSkeleton(
        "replaced",
        R"({"bones": [{"name": "a"}, {"name": "b", "parent": "a"}, {"name": "a", "parent": "b"}]})");
    // The second "a" takes the place of the first and names "b" as its parent, while "b" still
    // names "a". No bone without a parent is left, so the root must be null, and linkIndex has to
    // come to an end on this loop too.
    EXPECT_EQ(replaced->getRoot(), nullptr);
}

TEST(Bone2dReader, SlotWithMissingBoneIsDroppedAndTheRestWorks) {
    LogCapture log;
    const auto broken = loadSkeleton("broken", R"({"bones": [{"name": "r"}],
        "slots": [{"name": "a", "bone": "r"}, {"name": "ghost", "bone": "nowhere"}, {"name": "b", "bone": "r"}]})");
    // The indexes close up over the dropped slot: "b" is third in the file but gets index 1. Slot
    // indexes are thus not positions in the file once a slot has been dropped.
    ASSERT_EQ(broken->getTotalSlot(), 2);
    EXPECT_EQ(broken->getSlot(1)->name, "b");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("ghost"), std::string::npos);
    EXPECT_NE(log.lines[0].find("nowhere"), std::string::npos);
}

TEST(Bone2dReader, SkinSelectionAndTextureNames) {
    auto skins = loadSkeleton(
        "duo", R"({"skins": {"default": {"s": {"a": {"width": 2}}}, "red": {"s": {"a": {"width": 3}}}}})");
    // With two skins in the file the current one after loading is "red", the second, not
    // "default".
    EXPECT_EQ(skins->getCurrentSkinName(), "red");
    EXPECT_TRUE(skins->setCurrentSkinName("default"));
    EXPECT_FALSE(skins->setCurrentSkinName("blue"));
    // The refused "blue" must leave the earlier choice alone, because the next call writes its
    // texture name to whichever skin is current: "t1" goes to "default".
    EXPECT_EQ(skins->getCurrentSkinName(), "default");
    skins->setCurrentSkinTextureFile("t1");
    skins->setSkinTextureFile("red", "t2");
    skins->setSkinTextureFile("blue", "t3");
    EXPECT_EQ(skins->getSkinTextureFile("default"), "t1");
    EXPECT_EQ(skins->getSkinTextureFile("red"), "t2");
    // Naming a texture for an unknown skin does not create that skin's entry; asking for it gives
    // an empty name.
    EXPECT_EQ(skins->getSkinTextureFile("blue"), "");
    // Both skins have slot "s" with attachment "a"; each keeps its own width, 2 and 3.
    EXPECT_FLOAT_EQ(skins->getSkin("red", "s", "a")->width, 3);
}

TEST(Bone2dReader, LinkTextureAutoFollowsTheNamingConvention) {
    auto& cache = plat::TextureCache::getInstance();
    const uint8_t pixel[4] = {255, 255, 255, 255};
    cache.addTexture("one-texture", plat::Texture2D::createWithRGBA(1, 1, pixel));
    cache.addTexture("two-red-texture", plat::Texture2D::createWithRGBA(1, 1, pixel));

    auto one = loadSkeleton("one", R"({"skins": {"default": {}}})");
    one->linkTextureAuto();
    // A lone default skin is found without its skin name in the key; the "red" skin below has its
    // name between skeleton and suffix.
    EXPECT_EQ(one->getCurrentSkinTextureFile(), "one-texture");

    auto two = loadSkeleton("two", R"({"skins": {"default": {}, "red": {}}})");
    two->linkTextureAuto();
    EXPECT_EQ(two->getSkinTextureFile("red"), "two-red-texture");
    // Neither cached key fits the default skin of "two", so its texture name stays empty while
    // "red" is still linked.
    EXPECT_EQ(two->getSkinTextureFile("default"), "");
    cache.removeAllTextures();
}

TEST(Bone2dReader, LinkedPicturesLargerThanTheSmallOnesAskToShareAPage) {
    struct PagedBackend : plat::RecordingBackend {
        // A quarter of 256 is 64, so the 20-texel picture counts as small and the 100-texel one
        // does not.
        int texturePageSize() const override { return 256; }
    };
    plat::Renderer& renderer = plat::Renderer::getInstance();
    renderer.setBackend(std::make_unique<PagedBackend>());
    auto& cache = plat::TextureCache::getInstance();
    const std::vector<uint8_t> pixels(100 * 100 * 4, 255);
    cache.addTexture("small", plat::Texture2D::createShared(20, 20, pixels.data(), true));
    // Over a quarter of the 256-texel page a side: alone unless it asks.
    ScratchDir dir("bone2d_page", ScratchDir::Scope::Test);
    ASSERT_TRUE(plat::writePng(dir.file("big.png"), 100, 100, pixels.data()));
    cache.addTexture("big-texture",
                     plat::Texture2D::createDeferred(100, 100,
                                                     plat::ImageLoader::getInstance().decode(
                                                         fileBytes(dir.file("big.png")), "big.png", true),
                                                     true, "big.png"));
    plat::Texture2D* big = cache.getTextureForKey("big-texture");
    // Having no page before linking shows that the page found at the end is the result of
    // linkTextureAuto and the frame after it.
    ASSERT_EQ(big->getPage(), nullptr);

    auto skeleton = loadSkeleton("big", R"({"skins": {"default": {}}})");
    skeleton->linkTextureAuto();
    renderer.beginFrame(480, 857);
    renderer.endFrame();
    EXPECT_EQ(big->getPage(), cache.getTextureForKey("small")->getPage());
    // The textures go first, from the cache and then from the autorelease pool, while the backend
    // they were made with is still set. The pointer in big must not be used from here on.
    cache.removeAllTextures();
    plat::AutoreleasePool::getInstance().drain();
    renderer.setBackend(nullptr);
}

TEST(Bone2dReader, AnimationFileFillsKeyframesAndDuration) {
    const auto stick = loadSkeleton("stick");
    const auto wave = loadAnimation(stick.get(), "stick-wave.json", "wave");
    EXPECT_FLOAT_EQ(wave->getDuration(), 2.4f);
    const auto* rotate = wave->getBoneAnimation(TIMELINE_ROTATE, "arm");
    ASSERT_NE(rotate, nullptr);
    ASSERT_EQ(rotate->size(), 3u);
    // Each keyframe carries its own kind of interpolation, so linear, stepped and curved keys can
    // be mixed; a curved key holds four numbers, of which the first and last are checked below.
    EXPECT_TRUE((*rotate)[0].isLinear());
    EXPECT_TRUE((*rotate)[1].isStepped());
    EXPECT_FLOAT_EQ((*rotate)[1].value, 90);
    const auto* scale = wave->getBoneAnimation(TIMELINE_SCALE, "arm");
    ASSERT_NE(scale, nullptr);
    EXPECT_TRUE((*scale)[0].isCurve());
    EXPECT_FLOAT_EQ((*scale)[0].curve[0], 0.25f);
    EXPECT_FLOAT_EQ((*scale)[0].curve[3], 1);
    EXPECT_FLOAT_EQ((*scale)[1].y, 0.5f);
    // A timeline is looked up by kind and bone together: "arm" has rotate and scale keys but no
    // translate ones, and that gives null, not an empty list.
    EXPECT_EQ(wave->getBoneAnimation(TIMELINE_TRANSLATE, "arm"), nullptr);
    EXPECT_NE(wave->getBoneAnimation(TIMELINE_TRANSLATE, "root"), nullptr);

    const auto* color = wave->getSlotAnimation(TIMELINE_COLOR, "armSlot");
    ASSERT_NE(color, nullptr);
    EXPECT_EQ((*color)[1].color, 0x00ff00ffu);
    const auto* attachment = wave->getSlotAnimation(TIMELINE_ATTACHMENT, "armSlot");
    ASSERT_NE(attachment, nullptr);
    ASSERT_EQ(attachment->size(), 3u);
    EXPECT_EQ((*attachment)[1].name, "arm2");
    // A key with an empty attachment name is kept as a keyframe of its own, which is why the size
    // above is 3.
    EXPECT_EQ((*attachment)[2].name, "");
    EXPECT_EQ(wave->getSlotAnimation("body"), nullptr);
}

// One broken skeleton file. Each text starts with the good bone "kept", so the test can tell that
// reading got that far; logPart must occur in the single log line, and name becomes the end of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct RejectCase {
    const char* name;
    std::string json;
    const char* logPart;
};

class Bone2dReaderRejects : public ::testing::TestWithParam<RejectCase> {};

// A failed read returns false but does not roll back: bones read before the error stay in the
// entity, so a caller that must not use half a skeleton has to check the result.
TEST_P(Bone2dReaderRejects, OneLogLineAndWhatWasReadStays) {
    LogCapture log;
    BoneEntity entity;
    const std::string& json = GetParam().json;
    EXPECT_FALSE(Bone2dHelp::readBoneFile(&entity, json.data(), json.size(), "bad.json"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find(GetParam().logPart), std::string::npos) << log.lines[0];
    EXPECT_NE(entity.getSkeleton("kept"), nullptr);
}

// The long cases are one character over what the next test accepts: a key of 64 against 63, a text
// of 943 against 942. The deep case puts 20 arrays inside the outer object and the bones array, 22
// levels in all.
INSTANTIATE_TEST_SUITE_P(
    Cases, Bone2dReaderRejects,
    ::testing::Values(
        RejectCase{"syntax", R"({"bones": [{"name": "kept"}, {"name": )", "json_parser_string error : "},
        RejectCase{"longKey", R"({"bones": [{"name": "kept"}, {")" + std::string(64, 'k') + R"(": 1}]})",
                   "bad.json"},
        RejectCase{"longText",
                   R"({"bones": [{"name": "kept"}, {"name": ")" + std::string(943, 't') + R"("}]})",
                   "bad.json"},
        RejectCase{"tooDeep",
                   R"({"bones": [{"name": "kept"}, )" + std::string(20, '[') + std::string(20, ']') + "]}",
                   "json_parser_string error : 100"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Bone2dReader, LongestKeyAndTextThatFitAreRead) {
    BoneEntity entity;
    const std::string json =
        R"({"bones": [{")" + std::string(63, 'k') + R"(": 1, "name": ")" + std::string(942, 'n') + R"("}]})";
    // The long key is unknown to the reader, yet it neither fails the file nor disturbs the name
    // that follows it in the same bone.
    EXPECT_TRUE(Bone2dHelp::readBoneFile(&entity, json.data(), json.size()));
    EXPECT_NE(entity.getSkeleton(std::string(942, 'n')), nullptr);
}

TEST(Bone2dReader, EveryFileStartsFromAFreshState) {
    // A file broken inside the skins section must not leave the next file's keys in that section.
    BoneEntity first;
    // The text stops where the value of "x" should come, with the skins section and three objects
    // inside it still open. The two files fill separate entities, so only state kept by the reader
    // itself could carry over.
    const std::string broken = R"({"skins": {"default": {"s": {"a": {"x": )";
    EXPECT_FALSE(Bone2dHelp::readBoneFile(&first, broken.data(), broken.size()));
    BoneEntity second;
    const std::string good = R"({"bones": [{"name": "b"}]})";
    EXPECT_TRUE(Bone2dHelp::readBoneFile(&second, good.data(), good.size()));
    EXPECT_NE(second.getSkeleton("b"), nullptr);
    EXPECT_TRUE(second.getSkins().empty());
}

TEST(Bone2dReader, HexColourCountsOtherCharactersAsZero) {
    BoneEntity entity;
    const std::string json = R"({"slots": [{"name": "s", "color": "FFzz80ff"}]})";
    Bone2dHelp::readBoneFile(&entity, json.data(), json.size());
    // Pairs of digits keep their order in the string and either letter case works: FF gives ff, zz
    // gives 00, then 80 and ff.
    EXPECT_EQ(entity.getSlot(0)->color, 0xff0080ffu);
}
