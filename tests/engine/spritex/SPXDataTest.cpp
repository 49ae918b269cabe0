/*
 * Checks how SPXData turns a packed sprite file into vertex arrays and lookup tables, and which
 * files it refuses. Many tests share the one instance from geometry(), packed in memory from a
 * text fixture, and read its arrays through vertexOf(). Others damage a fresh SPXFile or load from
 * disk to pin the failures and their log lines. The file measures y downwards and the built data
 * upwards, which is why the expected y values are negated.
 */
#include "SpxTestSupport.h"

#include "engine/spritex/SPXData.h"
#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include "plat/FileUtils.h"
#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace {

struct Vertex {
    float x, y, u, v;
};

// A tile takes 12 floats in each array: two triangles of three x, y pairs. Corner 2 of tile 1
// therefore starts at 12 + 4 = 16. Mirroring has its own positions but shares the texture
// coordinates. The indices are not checked here, so frame and tile must exist and k must be 0 to
// 5.
Vertex vertexOf(SPXData* data, int frame, int tile, int k, bool mirrored = false) {
    const float* pos = data->getFrameVertices(frame, mirrored) + tile * 12 + 2 * k;
    const float* uv = data->getFrameTexCoords(frame) + tile * 12 + 2 * k;
    return {pos[0], pos[1], uv[0], uv[1]};
}

SPXData* geometry() {
    // Loaded on the first call and held until the program ends. Since the tests share it, they
    // must not change it. A failed load stays null, which is why callers assert on the pointer
    // first.
    static plat::RefPtr<SPXData> data(spxtest::load(spxtest::packFixture("geometry.txt").write()));
    return data.get();
}

TEST(SPXData, ReadsTheFixtureTables) {
    SPXData* data = geometry();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getTotalFrameCount(), 3);
    EXPECT_EQ(data->getActionCount(), 3);
    EXPECT_EQ(data->getTileCount(1), 2);
    EXPECT_EQ(data->getCollisionCount(0), 2);
    EXPECT_EQ(data->getReferencePointCount(1), 1);
    // The largest tile count of a single frame, here that of frame 1, and not the sum over frames.
    EXPECT_EQ(data->getMaxTileCount(), 2);
    EXPECT_EQ(data->getSequenceLength(0), 5);
    EXPECT_EQ(data->getSequenceFrame(0, 2), 2);
    // Mode 1 keeps its delays between the frame indices.
    EXPECT_EQ(data->getSequenceLength(2), 2);
    // The action's entries are 1, 40, 0, 50. Its length counts the two frame and delay pairs, but
    // getSequenceFrame indexes the raw entries, so index 1 gives the delay 40 and index 2 the
    // second frame, 0.
    EXPECT_EQ(data->getSequenceFrame(2, 1), 40);
    EXPECT_EQ(data->getSequenceFrame(2, 2), 0);
    EXPECT_EQ(data->getTexture2D(), spxtest::sheet());
}

TEST(SPXData, BuildsTileGeometry) {
    SPXData* data = geometry();
    ASSERT_NE(data, nullptr);
    // 16 x 8 tile at (32, 0) of the 64 x 64 sheet, placed at (10, 20) without a transform.
    const Vertex bl = vertexOf(data, 0, 0, 0), br = vertexOf(data, 0, 0, 1), tl = vertexOf(data, 0, 0, 2),
                 tr = vertexOf(data, 0, 0, 5);
    EXPECT_FLOAT_EQ(bl.x, 10);
    // The tile's top at 20 turns into -20, and its bottom at 20 + 8 into -28.
    EXPECT_FLOAT_EQ(bl.y, -28);
    EXPECT_FLOAT_EQ(tr.x, 26);
    EXPECT_FLOAT_EQ(tr.y, -20);
    // Texture coordinates are pulled in by half a pixel, which keeps filtering from picking up
    // neighbouring tiles: the left edge is (32 + 0.5) / 64 = 65/128 and the right edge (48 - 0.5)
    // / 64 = 95/128.
    EXPECT_FLOAT_EQ(tl.u, 65.0f / 128);
    EXPECT_FLOAT_EQ(tl.v, 1.0f / 128);
    EXPECT_FLOAT_EQ(br.u, 95.0f / 128);
    EXPECT_FLOAT_EQ(br.v, 15.0f / 128);
    // The second triangle repeats top-left and bottom-right.
    EXPECT_FLOAT_EQ(vertexOf(data, 0, 0, 3).y, tl.y);
    EXPECT_FLOAT_EQ(vertexOf(data, 0, 0, 4).x, br.x);
    const Vertex mirrored = vertexOf(data, 0, 0, 0, true);
    // Mirroring negates x about the sprite's origin and leaves y and the corner order alone.
    EXPECT_FLOAT_EQ(mirrored.x, -10);
    EXPECT_FLOAT_EQ(mirrored.y, -28);
}

TEST(SPXData, TransformsPickTheTextureCorners) {
    // Rotated a quarter turn clockwise the 16 x 8 tile stands 8 wide and 16 high, and the sheet's top-left
    // corner shows at the drawn top-right.
    SPXData* data = geometry();
    ASSERT_NE(data, nullptr);
    const Vertex bl = vertexOf(data, 1, 0, 0), tr = vertexOf(data, 1, 0, 5);
    EXPECT_FLOAT_EQ(tr.x - bl.x, 8);
    EXPECT_FLOAT_EQ(tr.y - bl.y, 16);
    EXPECT_FLOAT_EQ(tr.u, 65.0f / 128);
    EXPECT_FLOAT_EQ(tr.v, 1.0f / 128);
    EXPECT_FLOAT_EQ(bl.u, 95.0f / 128);
    EXPECT_FLOAT_EQ(bl.v, 15.0f / 128);
    // Mirrored horizontally the 8 x 8 tile at (0, 16) shows its right edge on the left.
    const Vertex flipped = vertexOf(data, 1, 1, 0);
    // The tile's right edge is (8 - 0.5) / 64 = 15/128 and its bottom (16 + 8 - 0.5) / 64 =
    // 47/128; both show at the drawn bottom-left corner.
    EXPECT_FLOAT_EQ(flipped.u, 15.0f / 128);
    EXPECT_FLOAT_EQ(flipped.v, 47.0f / 128);
}

TEST(SPXData, LookupsTurnYUp) {
    SPXData* data = geometry();
    ASSERT_NE(data, nullptr);
    plat::Rect rect;
    ASSERT_TRUE(data->getCollision(0, 0, rect));
    // The file has this box at y = 6 with height 12. Turned up, its lower edge is -(6 + 12) = -18,
    // while x and the size stay.
    EXPECT_EQ(rect, plat::Rect(4, -18, 10, 12));
    ASSERT_TRUE(data->getFrameBounds(0, rect));
    EXPECT_EQ(rect, plat::Rect(-4, -12, 30, 42));
    plat::Vec2 point;
    ASSERT_TRUE(data->getReferencePoint(0, 0, point));
    // A point has no height to allow for, so its y is just negated.
    EXPECT_EQ(point, plat::Vec2(5, -6));

    const plat::Rect untouched(1, 2, 3, 4);
    rect = untouched;
    // Frame 0 has two collision boxes, so index 2 is the first one outside, and frame 1 has none.
    // A failed lookup must leave the caller's value as it was.
    EXPECT_FALSE(data->getCollision(0, 2, rect));
    EXPECT_FALSE(data->getCollision(1, 0, rect));
    EXPECT_EQ(rect, untouched);
    point = plat::Vec2(9, 9);
    EXPECT_FALSE(data->getReferencePoint(0, 1, point));
    EXPECT_EQ(point, plat::Vec2(9, 9));
}

// Frame 2 has no tiles but still carries bounds and one collision box, and both must be found.
TEST(SPXData, AnEmptyFrameStillAnswers) {
    SPXData* data = geometry();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->getTileCount(2), 0);
    plat::Rect rect;
    EXPECT_TRUE(data->getFrameBounds(2, rect));
    EXPECT_EQ(rect, plat::Rect(3, -2, 1, 1));
    EXPECT_TRUE(data->getCollision(2, 0, rect));
}

TEST(SPXData, KeepsTheLowBitsOfCountWords) {
    plat::RefPtr<SPXData> data(spxtest::load(fileBytes(spxtest::fixturePath("rawwords.sprite"))));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getTileCount(0), 1);
    EXPECT_EQ(data->getCollisionCount(0), 0);
    EXPECT_EQ(data->getReferencePointCount(0), 0);
    // A length word of 300 keeps 44.
    EXPECT_EQ(data->getSequenceLength(0), 44);
    EXPECT_EQ(data->getSequenceFrame(0, 43), 0);
    EXPECT_EQ(data->getSequenceFrame(0, 44), -1);
}

TEST(SPXData, RejectsFilesItCannotUse) {
    const std::vector<uint8_t> good = spxtest::packFixture("geometry.txt").write();
    struct Case {
        const char* what;
        // Changes one field of an otherwise valid file before it is written to bytes.
        std::function<void(SPXFile&)> damage;
    };
    // The fixture has two tiles and three frames, so tile 2 and frame 3 are the first indices
    // outside. In mode 1 the frames sit at even positions, which makes entry 2 a frame and not a
    // delay.
    const Case cases[] = {
        {"no tile table", [](SPXFile& f) { f.flags = SPXFile::kNoTileTableFlag; }},
        {"transform above 7", [](SPXFile& f) { f.frames[0].tiles[0].transform = 8; }},
        {"negative transform", [](SPXFile& f) { f.frames[0].tiles[0].transform = -1; }},
        {"tile index outside", [](SPXFile& f) { f.frames[1].tiles[1].tile = 2; }},
        {"frame index outside", [](SPXFile& f) { f.actions[0].entries[4] = 3; }},
        {"mode 1 frame outside", [](SPXFile& f) { f.actions[2].entries[2] = -1; }},
    };
    for (const Case& c : cases) {
        // Packed anew for each case, so that damage does not add up.
        SPXFile file = spxtest::packFixture("geometry.txt");
        c.damage(file);
        LogCapture log{LogCapture::Stderr::Silence};
        EXPECT_EQ(spxtest::load(file.write()), nullptr) << c.what;
        EXPECT_EQ(log.lines.size(), 1u) << c.what;
    }
    // Every cut of the file is too short for the counts it announces.
    for (size_t cut = 0; cut < good.size(); ++cut) {
        LogCapture log{LogCapture::Stderr::Silence};
        EXPECT_EQ(spxtest::load(std::vector<uint8_t>(good.begin(), good.begin() + cut)), nullptr) << cut;
        EXPECT_EQ(log.lines.size(), 1u) << cut;
    }
    // A tile count far beyond the file is refused before anything is allocated.
    std::vector<uint8_t> huge = good;
    huge[6] = huge[7] = huge[8] = 0xff;
    LogCapture log{LogCapture::Stderr::Silence};
    EXPECT_EQ(spxtest::load(huge), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    // The message has to mention an offset; the rest of its wording is left open.
    EXPECT_NE(log.lines[0].find("offset"), std::string::npos);
}

TEST(SPXData, DataFactoryReportsMissingTextureAndFile) {
    LogCapture log{LogCapture::Stderr::Silence};
    // Both the key and the file are missing here, yet the one line logged is about the key, so the
    // texture is checked before the file.
    EXPECT_EQ(SPXData::data("sprites/none.sprite", "no-such-texture"), nullptr);
    plat::TextureCache::getInstance().addTexture("spx-test-sheet", spxtest::sheet());
    EXPECT_EQ(SPXData::data("/nonexistent/none.sprite", "spx-test-sheet"), nullptr);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.lines[0], "SPXData::data ~~ undefined texture-key(no-such-texture) !!!");
    EXPECT_EQ(log.lines[1], "SPXData::data ~~ file not found (/nonexistent/none.sprite) !!!");

    plat::RefPtr<SPXData> data(SPXData::data(spxtest::fixturePath("geometry.sprite"), "spx-test-sheet"));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->getTotalFrameCount(), 3);
    // The texture cache is shared by the whole process, so the key is taken out again.
    plat::TextureCache::getInstance().removeTextureForKey("spx-test-sheet");
}

TEST(SPXData, ReadSpxFileBindsTheTexture) {
    plat::RefPtr<SPXData> data(SPXData::create());
    ASSERT_TRUE(data->readSpxFile(spxtest::fixturePath("geometry.sprite"), spxtest::sheet()));
    EXPECT_EQ(data->getTexture2D(), spxtest::sheet());
    // Element 4 is the u of corner 2, the top-left of the first tile: the same 65/128 as in the
    // geometry test.
    EXPECT_FLOAT_EQ(data->getFrameTexCoords(0)[4], 65.0f / 128);
    LogCapture log{LogCapture::Stderr::Silence};
    plat::RefPtr<SPXData> missing(SPXData::create());
    EXPECT_FALSE(missing->readSpxFile("/nonexistent/x.sprite", nullptr));
    EXPECT_EQ(log.lines.size(), 1u);
}

// The dump gives the values as the file holds them, with y downwards: the first tile is at y = 20
// here, not -20. Tile indices and actions are not part of this shorter form.
TEST(SPXData, DumpScriptWritesTheDiagnosticLines) {
    SPXData* data = geometry();
    ASSERT_NE(data, nullptr);
    const std::string path = std::filesystem::temp_directory_path() / "broom_spx_dump.txt";
    ASSERT_TRUE(data->dumpScript(path));
    const std::string text = fileText(path);
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(path);
    const std::string expected = "SpxModule:beginSpriteX()\n"
                                 "  SpxModule:tile(0, { x = 0, y = 16, w = 8, h = 8 })\n"
                                 "  SpxModule:tile(1, { x = 32, y = 0, w = 16, h = 8 })\n"
                                 "  SpxModule:beginFrame(0)\n"
                                 "    SpxModule:fxTile(0, { x = 10, y = 20, transform = 0 })\n"
                                 "    SpxModule:fxCollision(0, { x = 4, y = 6, w = 10, h = 12 })\n"
                                 "    SpxModule:fxCollision(1, { x = -2, y = -3, w = 1, h = 1 })\n"
                                 "    SpxModule:fxReference(0, { x = 5, y = 6 })\n"
                                 "  SpxModule:endFrame(0)\n"
                                 "  SpxModule:beginFrame(1)\n"
                                 "    SpxModule:fxTile(0, { x = 10, y = 20, transform = 5 })\n"
                                 "    SpxModule:fxTile(1, { x = 0, y = 0, transform = 2 })\n"
                                 "    SpxModule:fxReference(0, { x = 7, y = -8 })\n"
                                 "  SpxModule:endFrame(1)\n"
                                 "  SpxModule:beginFrame(2)\n"
                                 "    SpxModule:fxCollision(0, { x = 1, y = 1, w = 2, h = 2 })\n"
                                 "  SpxModule:endFrame(2)\n"
                                 "SpxModule:endSpriteX()\n";
    EXPECT_EQ(text, expected);
}

} // namespace
