// Every sprite resource the code uses exists, shows the actions and frames the code relies on, fits its
// texture, and survives a dump and pack unchanged.

#include "ContentFiles.h"
#include "ContentInventory.h"

#include "engine/spritex/SPXFile.h"
#include "engine/spritex/SPXScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

namespace {

// Checks sprite files for structure, geometry and look. The data is reached by index in steps: an
// action lists entries, an entry is a frame number, and a frame refers to tiles, which are
// rectangles in the texture. Parameterized tests apply the inventory's general needs to each
// sprite, and the separate tests below compare the set of files with the lists and check
// particular sprites by id. The last group also decodes textures to compare pixel rows where tiles
// meet.
std::string spritePath(const std::string& id) {
    return std::string(inventory::kSpritePackage) + "/" + id + ".sprite";
}

// The entry is a frame number, not a frame. The result refers into f and is valid as long as f is,
// and the caller must keep both indexes in range.
const SPXFrameRecord& frameOf(const SPXFile& f, int action, size_t i) {
    return f.frames[size_t(f.actions[size_t(action)].entries[i])];
}

class SpriteContent : public ::testing::TestWithParam<inventory::SpriteNeed> {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(contentfiles::readSprite(spritePath(GetParam().id), file_, error)) << error;
    }
    // Read afresh for each test. If reading fails, SetUp stops and the test body does not run.
    SPXFile file_;
};

TEST_P(SpriteContent, ShowsEveryActionTheCodeUses) {
    const auto& need = GetParam();
    // This is a minimum: a sprite may hold more actions than the code uses.
    ASSERT_GE(int(file_.actions.size()), need.actions);
    for (const auto& action : file_.actions) {
        EXPECT_NE(action.mode, 1) << "playback steps through raw entries, so no per-frame delays";
        EXPECT_FALSE(action.entries.empty());
    }
}

TEST_P(SpriteContent, MeasuredFramesAreTheFramesTheirActionsShow) {
    for (int frame : GetParam().measuredFrames) {
        ASSERT_LT(frame, int(file_.frames.size()));
        ASSERT_LT(frame, int(file_.actions.size()));
        const auto& entries = file_.actions[size_t(frame)].entries;
        // For these sprites one number serves as both action and frame, so measuring frame N gives
        // the size of what action N shows first.
        EXPECT_EQ(entries.front(), frame) << "action " << frame << " must start on frame " << frame;
        const auto& f = file_.frames[size_t(frame)];
        EXPECT_GT(f.right - f.left, 0);
        EXPECT_GT(f.bottom - f.top, 0);
    }
}

TEST_P(SpriteContent, AwaitedActionsAnimateToAFinalFrame) {
    for (const auto& a : GetParam().animated) {
        ASSERT_LT(a.action, int(file_.actions.size()));
        const auto& entries = file_.actions[size_t(a.action)].entries;
        EXPECT_GE(int(entries.size()), a.minFrames) << "action " << a.action;
        const std::set<int16_t> distinct(entries.begin(), entries.end());
        // The set drops repeats, so an action that shows a frame twice has fewer distinct numbers
        // than entries.
        EXPECT_EQ(distinct.size(), entries.size())
            << "every step of action " << a.action << " is a new picture";
    }
}

TEST_P(SpriteContent, CollisionRectangleZeroMatchesThePicture) {
    for (int action : GetParam().collisionActions) {
        ASSERT_LT(action, int(file_.actions.size()));
        for (size_t i = 0; i < file_.actions[size_t(action)].entries.size(); ++i) {
            const SPXFrameRecord& f = frameOf(file_, action, i);
            // Fatal, because the next line reads the first rectangle.
            ASSERT_FALSE(f.collisions.empty()) << "action " << action;
            const SPXRect& r = f.collisions[0];
            EXPECT_GT(r.w, 0);
            EXPECT_GT(r.h, 0);
            // Inside what is drawn, and not a speck of it.
            EXPECT_GE(r.x, f.left - 1);
            // One unit of slack on each side absorbs rounding of the rectangle's edges.
            EXPECT_GE(r.y, f.top - 1);
            EXPECT_LE(r.x + r.w, f.right + 1);
            EXPECT_LE(r.y + r.h, f.bottom + 1);
            // Both sides carry a factor of 4, so the rectangle needs a sixteenth of the frame's
            // area. For a frame of 80 by 80 the right side is 1600, which a rectangle of 20 by 20
            // just reaches.
            EXPECT_GE(4 * r.w * r.h, (f.right - f.left) * (f.bottom - f.top) / 4) << "action " << action;
        }
    }
}

TEST_P(SpriteContent, TilesLieInsideTheTexture) {
    int w = 0, h = 0;
    ASSERT_TRUE(contentfiles::decodePicture(
        std::string(inventory::kSpritePackage) + "/" + GetParam().id + ".png", w, h));
    for (const SPXTile& t : file_.tiles) {
        EXPECT_GE(t.x, 0);
        EXPECT_GE(t.y, 0);
        EXPECT_LE(t.x + t.w, w);
        EXPECT_LE(t.y + t.h, h);
    }
}

TEST_P(SpriteContent, DumpAndPackGiveBackTheSameBytes) {
    std::vector<uint8_t> original;
    ASSERT_TRUE(contentfiles::readBytes(spritePath(GetParam().id), original));
    SPXFile packed;
    std::string error;
    ASSERT_TRUE(SPXScript::pack(SPXScript::dump(file_), packed, error)) << error;
    // Byte equality also covers the order and encoding of the records, which a comparison of
    // fields could miss.
    EXPECT_EQ(packed.write(), original);
}

// The prefix puts letters in front of the id, so that the test name does not begin with a digit.
INSTANTIATE_TEST_SUITE_P(Inventory, SpriteContent, ::testing::ValuesIn(inventory::sprites()),
                         [](const auto& info) { return "id" + info.param.id; });

// content/sprites.list is the one list of sprite ids the build and the start-up script use: the inventory
// must know what each of them has to hold, and nothing else.
TEST(SpriteContentSet, TheInventoryHoldsExactlyTheSpriteList) {
    std::ifstream list(std::string(BROOM_TEST_DIR) + "/../../content/sprites.list");
    ASSERT_TRUE(list) << "content/sprites.list";
    std::set<std::string> listed;
    // Blank lines and lines that begin with # are skipped. Others are taken whole, without
    // trimming, so a trailing space would make a different id.
    for (std::string line; std::getline(list, line);)
        if (!line.empty() && line[0] != '#') listed.insert(line);
    std::set<std::string> known;
    for (const auto& s : inventory::sprites())
        known.insert(s.id);
    // Equality of the sets catches an id missing on either side.
    EXPECT_EQ(known, listed);
}

TEST(SpriteContentSet, NoSpriteFileOutsideTheInventory) {
    std::set<std::string> known;
    for (const auto& s : inventory::sprites())
        known.insert(s.id);
    // This looks from the folder to the inventory; the fixture's SetUp covers the other direction
    // by opening a file for each id. Subfolders are not searched.
    for (const auto& entry :
         std::filesystem::directory_iterator(contentfiles::path(inventory::kSpritePackage))) {
        if (entry.path().extension() != ".sprite") continue;
        EXPECT_TRUE(known.count(entry.path().stem().string())) << entry.path();
    }
}

TEST(SpriteContentSet, MapBackgroundsFillTheCanvasAtTheirScale) {
    SPXFile map;
    std::string error;
    ASSERT_TRUE(contentfiles::readSprite(spritePath("900001"), map, error)) << error;
    for (int level = 0; level < 4; ++level) {
        const auto& f = map.frames[size_t(level)];
        // The scale stretches the frame to the canvas width. A frame 240 wide is doubled, so it
        // must be at least 453.5 high to reach 907.
        const float scale = 480.0f / float(f.right - f.left);
        // Two tiles leap-frog 50 units below the canvas: each must cover the canvas and that margin.
        EXPECT_GE(scale * float(f.bottom - f.top), 857.0f + 50.0f) << "map " << level + 1;
        // Drawn upward from the tile's position.
        EXPECT_EQ(f.bottom, 0);
        // With left at 0 the picture begins at the tile's own x, so scaling does not shift it
        // sideways.
        EXPECT_EQ(f.left, 0);
    }
}

TEST(SpriteContentSet, InterludeTilesHaveTheHeightsTheMapScrollsBy) {
    SPXFile dark;
    std::string error;
    ASSERT_TRUE(contentfiles::readSprite(spritePath("900008"), dark, error)) << error;
    // The two heights belong to actions 0 and 1 in that order, and a redrawn tile must keep its
    // height to the unit.
    const int heights[2] = {1283, 1197};
    for (int a = 0; a < 2; ++a) {
        const auto& f = dark.frames[size_t(dark.actions[size_t(a)].entries.front())];
        EXPECT_EQ(f.bottom - f.top, heights[a]);
        EXPECT_EQ(f.right - f.left, 480) << "the interlude tiles are not scaled";
        EXPECT_EQ(f.bottom, 0);
    }
}

TEST(SpriteContentSet, DigitActionsShowTenDifferentPictures) {
    for (const char* id : {"1300003", "1300004"}) {
        SPXFile digits;
        std::string error;
        ASSERT_TRUE(contentfiles::readSprite(spritePath(id), digits, error)) << error;
        std::set<int16_t> shown;
        for (int d = 0; d < 10; ++d)
            shown.insert(digits.frames[size_t(digits.actions[size_t(d)].entries[0])].tiles[0].tile);
        EXPECT_EQ(shown.size(), 10u) << id;
    }
}

} // namespace

namespace {

// The mean colour difference between row `a` of one tile and row `b` of another, in texture pixels.
double rowDifference(const std::vector<uint8_t>& rgba, int width, const SPXTile& ta, int a, const SPXTile& tb,
                     int b) {
    // The width of ta is used for both rows, so tb must be at least as wide; expectSeamless
    // asserts equal widths before it calls this.
    double sum = 0;
    for (int x = 0; x < ta.w; ++x)
        for (int c = 0; c < 4; ++c) {
            // Texels are four bytes, stored row by row. In a texture 480 wide, column 5 of row 10
            // starts at byte (10 * 480 + 5) * 4 = 19220. Alpha is compared along with the colours.
            const size_t pa = (size_t(ta.y + a) * size_t(width) + size_t(ta.x + x)) * 4 + size_t(c);
            const size_t pb = (size_t(tb.y + b) * size_t(width) + size_t(tb.x + x)) * 4 + size_t(c);
            sum += std::abs(int(rgba[pa]) - int(rgba[pb]));
        }
    return sum / (ta.w * 4);
}

// Where one picture's top meets the next one's bottom, the seam differs no more than neighbouring rows do.
void expectSeamless(const std::string& id, const std::vector<std::pair<int, int>>& joins) {
    // A fatal assertion leaves just this helper, which is possible because it returns void.
    SPXFile file;
    std::string error;
    ASSERT_TRUE(contentfiles::readSprite(spritePath(id), file, error)) << error;
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    ASSERT_TRUE(
        contentfiles::decodePicture(std::string(inventory::kSpritePackage) + "/" + id + ".png", w, h, rgba));
    for (const auto& [lower, upper] : joins) {
        const SPXTile& below = file.tiles[size_t(file.frames[size_t(lower)].tiles[0].tile)];
        const SPXTile& above = file.tiles[size_t(file.frames[size_t(upper)].tiles[0].tile)];
        ASSERT_EQ(below.w, above.w);
        // The yardstick is the mean difference of the seven neighbouring row pairs in the top
        // eight rows of the lower tile, so that tile needs at least eight rows.
        double neighbours = 0;
        for (int r = 0; r + 1 < 8; ++r)
            neighbours += rowDifference(rgba, w, below, r, below, r + 1) / 7;
        const double seam = rowDifference(rgba, w, below, 0, above, above.h - 1);
        // The limit grows with the picture's own roughness. If neighbouring rows differ by 2, the
        // seam may differ by 12; the 6 keeps a flat picture, where neighbours differ by 0, from
        // failing on tiny differences.
        EXPECT_LE(seam, 3 * neighbours + 6) << id << ": frame " << lower << " below frame " << upper;
    }
}

TEST(SpriteContentSet, MapBackgroundsJoinThemselvesSeamlessly) {
    // A map background follows itself as it scrolls, so each frame is joined to its own top.
    expectSeamless("900001", {{0, 0}, {1, 1}, {2, 2}, {3, 3}});
}

TEST(SpriteContentSet, InterludeTilesJoinEachOtherSeamlessly) {
    // The two tiles alternate, so both orders occur and both seams are checked.
    expectSeamless("900008", {{0, 1}, {1, 0}});
}

TEST(SpriteContentSet, PreparationScreenHasItsOwnStartButtonAndGoldBackdrop) {
    SPXFile prep;
    std::string error;
    ASSERT_TRUE(contentfiles::readSprite(spritePath("4000002"), prep, error)) << error;
    // The highest action used below is 8, so nine actions are needed before any lookup.
    ASSERT_GE(prep.actions.size(), 9u);
    auto picture = [&](int action) {
        return prep.frames[size_t(prep.actions[size_t(action)].entries[0])].tiles[0].tile;
    };
    EXPECT_NE(picture(7), picture(4)) << "the start button is not the fourth extra";
    EXPECT_NE(picture(8), picture(1)) << "the gold backdrop is not the first extra";
}

TEST(SpriteContentSet, ItemsAllHaveTheSizeOfFrameZero) {
    SPXFile items;
    std::string error;
    ASSERT_TRUE(contentfiles::readSprite(spritePath("1400001"), items, error)) << error;
    const auto& zero = items.frames[0];
    // The first frame of each action is measured, so frame 0 can stand for the size of any item.
    for (const auto& action : items.actions) {
        const auto& f = items.frames[size_t(action.entries[0])];
        EXPECT_EQ(f.right - f.left, zero.right - zero.left);
        EXPECT_EQ(f.bottom - f.top, zero.bottom - zero.top);
    }
}

} // namespace
