/*
 * Feeds atlas JSON to the sprite frame reader and looks up what lands in the sprite frame cache. A
 * frame's name there is the prefix, a slash and its name in the atlas without the last extension.
 * Prefix and cache are global, so the fixture sets the first before each read and empties both
 * after each test. The later tests cover damaged, oversized and out-of-bounds input, where the log
 * lines matter as much as the frames.
 */
#include "LoaderTestSupport.h"

#include "engine/xdf/JsonSpriteFrame.h"

#include "plat/SpriteFrame.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

namespace {

class JsonSpriteFrameTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Both outlive the test: frames left behind would upset the cache counts of later tests,
        // and a leftover prefix would rename their frames.
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
        json::SpriteFrame::setFramePrefix("");
    }

    // Sets the prefix on every call, so leaving it out means an empty prefix and not the one of
    // the call before. The frames refer to their texture by key only; no texture of that name has
    // to be loaded.
    static bool read(const std::string& text, const std::string& prefix = "") {
        json::SpriteFrame::setFramePrefix(prefix);
        return json::SpriteFrame::readFile("atlas-texture", reinterpret_cast<const uint8_t*>(text.data()),
                                           text.size());
    }
    static plat::SpriteFrame* frame(const std::string& name) {
        return plat::SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
};

// Frames keyed by name, with the awkward cases included: a fractional position, a name with two
// dots, a name that is only an extension, and a second "frames" object inside "meta" that must not
// be taken for the real one.
const char* const kHashAtlas = R"({
  "frames": {
    "arm.png": {"frame": {"x": 10.7, "y": 20, "w": 30, "h": 40}, "rotated": true, "trimmed": true,
                "spriteSourceSize": {"x": 2, "y": 3, "w": 26, "h": 36}, "sourceSize": {"w": 34, "h": 44}},
    "a.b.png": {"frame": {"x": 1, "y": 2, "w": 3, "h": 4}, "rotated": false},
    ".png": {"frame": {"x": 5, "y": 6, "w": 7, "h": 8}}
  },
  "meta": {"image": "atlas.png", "size": {"w": 64, "h": 64}, "frames": {"ghost.png": {"frame": {"x": 1}}}}
})";

TEST_F(JsonSpriteFrameTest, HashLayoutWithPrefix) {
    ASSERT_TRUE(read(kHashAtlas, "witch"));
    plat::SpriteFrame* arm = frame("witch/arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->getTextureKey(), "atlas-texture");
    EXPECT_EQ(arm->getRect().origin.x, 10) << "fractions are dropped";
    EXPECT_EQ(arm->getRect().origin.y, 20);
    EXPECT_EQ(arm->getRect().size.width, 30);
    EXPECT_EQ(arm->getRect().size.height, 40);
    EXPECT_TRUE(arm->isRotated());
    // The offset comes from the x and y of spriteSourceSize, the original size from sourceSize.
    EXPECT_EQ(arm->getOffset().x, 2);
    EXPECT_EQ(arm->getOffset().y, 3);
    EXPECT_EQ(arm->getOriginalSize().width, 34);
    EXPECT_EQ(arm->getOriginalSize().height, 44);
    EXPECT_EQ(frame("arm"), nullptr);
    EXPECT_NE(frame("witch/a.b"), nullptr) << "only the last extension goes";
    EXPECT_NE(frame("witch/.png"), nullptr) << "a name that is all extension stays";
    EXPECT_EQ(frame("witch/ghost"), nullptr) << "the meta section is ignored";
    // Three frames from the outer section; a fourth would mean that the one under "meta" got in.
    EXPECT_EQ(plat::SpriteFrameCache::getInstance().size(), 3u);
}

TEST_F(JsonSpriteFrameTest, HashLayoutWithoutPrefix) {
    ASSERT_TRUE(read(kHashAtlas));
    // With an empty prefix the names also lose the slash: "arm", not "/arm".
    EXPECT_NE(frame("arm"), nullptr);
    EXPECT_NE(frame("a.b"), nullptr);
    EXPECT_FALSE(frame("a.b")->isRotated());
}

TEST_F(JsonSpriteFrameTest, ArrayLayoutAndInheritedFields) {
    // Comments of both kinds are allowed; the second frame gives no sizes and keeps the first one's.
    ASSERT_TRUE(read(R"({
      # made by hand
      "frames": [
        {"filename": "leg.png", "frame": {"x": 1, "y": 2, "w": 3, "h": 4},
         "spriteSourceSize": {"x": 1, "y": 1, "w": 2, "h": 3}, "sourceSize": {"w": 9, "h": 8}},
        // only a place this time
        {"filename": "foot.png", "frame": {"x": 40, "y": 50}, "rotated": true}
      ]})",
                     "bear"));
    plat::SpriteFrame* leg = frame("bear/leg");
    plat::SpriteFrame* foot = frame("bear/foot");
    ASSERT_TRUE(leg && foot);
    EXPECT_FALSE(leg->isRotated());
    EXPECT_EQ(foot->getRect().origin.x, 40);
    // The second frame gives only x and y, so width 3 and height 4 come from the frame before it,
    // as do the offset and the original size. The order of the array therefore matters.
    EXPECT_EQ(foot->getRect().size.width, 3);
    EXPECT_EQ(foot->getRect().size.height, 4);
    EXPECT_EQ(foot->getOffset().x, 1);
    EXPECT_EQ(foot->getOriginalSize().width, 9);
    EXPECT_TRUE(foot->isRotated());
}

TEST_F(JsonSpriteFrameTest, ALaterAtlasReplacesAFrameOfTheSameName) {
    ASSERT_TRUE(read(R"({"frames": {"star.png": {"frame": {"x": 1, "y": 1, "w": 1, "h": 1}}}})", "ui"));
    LogCapture log;
    // The names star.png and star.jpg both become ui/star once the extension is gone. The later
    // frame wins, x is 7, and the clash is logged.
    ASSERT_TRUE(read(R"({"frames": {"star.jpg": {"frame": {"x": 7, "y": 1, "w": 1, "h": 1}}}})", "ui"));
    EXPECT_EQ(log.count("SpriteFrame::parserFrames ~~ sprite frame (ui/star) reused !"), 1);
    EXPECT_EQ(frame("ui/star")->getRect().origin.x, 7);
}

TEST_F(JsonSpriteFrameTest, ParseErrorsKeepTheFramesFinishedBeforeThem) {
    LogCapture log;
    EXPECT_FALSE(
        read(R"({"frames": {"one.png": {"frame": {"x": 1, "y": 1, "w": 1, "h": 1}}, "two.png": {"frame": )"));
    // Frames enter the cache as they are completed, so the one before the break stays even though
    // readFile returns false.
    EXPECT_NE(frame("one"), nullptr);
    EXPECT_EQ(frame("two"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].rfind("SpriteFrame::readFile -- json_parser_string error : ", 0), 0u)
        << log.lines[0];
    EXPECT_NE(log.lines[0].find("in (atlas-texture) at byte"), std::string::npos) << log.lines[0];
    // Emptied so that the next message is again the first and only line.
    log.lines.clear();
    const std::string cut = R"({"frames": )";
    // The optional last argument names the source in error messages; without it, as in the read
    // above, the texture key stands there.
    json::SpriteFrame::readFile("hero", reinterpret_cast<const uint8_t*>(cut.data()), cut.size(),
                                "r7/hero.json");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("in (r7/hero.json) at byte"), std::string::npos) << log.lines[0];
}

TEST_F(JsonSpriteFrameTest, FramesOutsideTheirLoadedTextureAreLoggedWithTheAtlas) {
    const uint8_t white[16 * 8 * 4] = {};
    // The bounds can only be checked against a texture that is in the cache, so it has to be added
    // before the atlas is read.
    plat::TextureCache::getInstance().addTexture("sheet", plat::Texture2D::createWithRGBA(16, 8, white));
    // A rotated frame covers its height across and its width down. So turned takes 12 x 4 and fits
    // in 16 x 8, while standing takes 20 x 2 and does not. The frame wide ends at 4 + 16 = 20, and
    // left starts at -1.
    const std::string atlas = R"({"frames": {
        "inside.png": {"frame": {"x": 0, "y": 0, "w": 16, "h": 8}},
        "turned.png": {"frame": {"x": 0, "y": 0, "w": 4, "h": 12}, "rotated": true},
        "wide.png": {"frame": {"x": 4, "y": 0, "w": 16, "h": 4}},
        "standing.png": {"frame": {"x": 0, "y": 0, "w": 2, "h": 20}, "rotated": true},
        "left.png": {"frame": {"x": -1, "y": 0, "w": 2, "h": 2}}}})";
    LogCapture log;
    EXPECT_TRUE(json::SpriteFrame::readFile("sheet", reinterpret_cast<const uint8_t*>(atlas.data()),
                                            atlas.size(), "r7/sheet.atlas.json"));
    // Removed before the assertions, since a failing ASSERT leaves the test at once and the
    // texture would stay for later ones.
    plat::TextureCache::getInstance().removeTextureForKey("sheet");
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0],
              "SpriteFrame::readFile ~~ frame (wide) of atlas (r7/sheet.atlas.json) at 4,0 size 16x4 "
              "lies outside its texture (sheet, 16x8) !");
    EXPECT_NE(log.lines[1].find("frame (standing) of atlas (r7/sheet.atlas.json) at 0,0 size 20x2"),
              std::string::npos)
        << log.lines[1];
    EXPECT_NE(log.lines[2].find("frame (left)"), std::string::npos) << log.lines[2];
    // The frames are kept as the atlas says: the content author decides.
    EXPECT_NE(frame("wide"), nullptr);
}

TEST_F(JsonSpriteFrameTest, NestingDeeperThanEightLevelsIsAnError) {
    LogCapture log;
    // Four objects are open around x, and six arrays make ten levels. The accepted text below has
    // four arrays and so exactly eight.
    EXPECT_FALSE(read(R"({"frames": {"a.png": {"frame": {"x": [[[[[[1]]]]]]}}}})"));
    EXPECT_EQ(log.count("json_parser_string error"), 1);
    EXPECT_TRUE(read(R"({"frames": {"a.png": {"frame": {"x": [[[[1]]]]}}}})"));
}

TEST_F(JsonSpriteFrameTest, KeysAndTextsBeyondTheReadersBuffersAreRejected) {
    struct Case {
        const char* label;
        std::string json;
        bool accepted;
    };
    const std::string key63(63, 'k');
    const std::string text942(942, 't');
    // Each pair sits on both sides of a limit: the same text is accepted, then refused with one
    // more byte. The extra k or t just before the closing quote is that byte.
    const Case cases[] = {
        {"63-byte key", R"({"frames": {")" + key63 + R"(": {"frame": {"x": 1}}}})", true},
        {"64-byte key", R"({"frames": {")" + key63 + R"(k": {"frame": {"x": 1}}}})", false},
        {"942-byte text", R"({"frames": [{"filename": ")" + text942 + R"("}]})", true},
        {"943-byte text", R"({"frames": [{"filename": ")" + text942 + R"(t"}]})", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because the count below must show this case's frame alone.
        plat::SpriteFrameCache::getInstance().removeSpriteFrames();
        LogCapture log;
        EXPECT_EQ(read(c.json), c.accepted) << c.label;
        // A refused text leaves no frame and exactly one log line; an accepted one leaves one
        // frame and no line.
        EXPECT_EQ(plat::SpriteFrameCache::getInstance().size(), c.accepted ? 1u : 0u) << c.label;
        EXPECT_EQ(log.lines.size(), c.accepted ? 0u : 1u) << c.label;
        if (!c.accepted) {
            EXPECT_NE(log.lines[0].find("too long"), std::string::npos) << log.lines[0];
        }
    }
}

TEST_F(JsonSpriteFrameTest, HugeNumbersDoNotBreakTheRectangle) {
    // 1e300 fits no integer type. The frame must still be registered with its size unharmed; what
    // x and y become is left open here.
    ASSERT_TRUE(read(R"({"frames": {"big.png": {"frame": {"x": 1e300, "y": -1e300, "w": 2, "h": 2}}}})"));
    ASSERT_NE(frame("big"), nullptr);
    EXPECT_EQ(frame("big")->getRect().size.width, 2);
}

} // namespace
