/*
 * Checks that the text form of a sprite file and its binary form convert into each other without
 * loss. SPXScript::pack() parses a script into an SPXFile and write() turns that into bytes;
 * read() and SPXScript::dump() lead the other way. The round trips compare final bytes, while the
 * remaining tests pin the dumped lines and the messages for scripts that do not parse.
 */
#include "SpxTestSupport.h"

#include "engine/spritex/SPXScript.h"
#include "engine/stream/DataInputStream.h"

#include <gtest/gtest.h>

namespace {

TEST(SPXScript, FixtureScriptsPackToTheCommittedFiles) {
    for (const char* name : {"geometry", "rawwords"}) {
        const std::vector<uint8_t> committed = fileBytes(spxtest::fixturePath(std::string(name) + ".sprite"));
        // Stops on an empty read, which would otherwise show up as a confusing byte mismatch.
        ASSERT_FALSE(committed.empty()) << name;
        EXPECT_EQ(spxtest::packFixture(std::string(name) + ".txt").write(), committed) << name;
    }
}

// rawwords.sprite holds count words with bits above the low byte, so the text has to carry whole
// words and not just the part SPXData uses.
TEST(SPXScript, DumpThenPackGivesTheSameBytes) {
    for (const char* name : {"geometry.sprite", "rawwords.sprite"}) {
        const std::vector<uint8_t> bytes = fileBytes(spxtest::fixturePath(name));
        auto stream = streamOf(bytes);
        SPXFile file;
        std::string error;
        ASSERT_TRUE(file.read(*stream, error)) << error;
        SPXFile again;
        ASSERT_TRUE(SPXScript::pack(SPXScript::dump(file), again, error)) << error;
        EXPECT_EQ(again.write(), bytes) << name;
    }
}

TEST(SPXScript, LongLinesRoundTrip) {
    // The longest lines a valid file can need: 255 frame, delay pairs in one action and a long trailer.
    SPXFile file = spxtest::packFixture("geometry.txt");
    SPXActionRecord action;
    action.mode = 1;
    for (int i = 0; i < 255; ++i) {
        // i % 3 stays within the fixture's three frames. The delays run from -30000 to -29746, six
        // characters each, which makes the line long.
        action.entries.push_back(int16_t(i % 3));
        action.entries.push_back(int16_t(-30000 + i));
    }
    // The length counts pairs, not the 510 entries, and 255 is the most its low byte can hold.
    action.lengthWord = 255;
    file.actions.push_back(action);
    file.trailer.assign(600, 0xab);
    std::string error;
    // Validating first makes sure that a later failure comes from the text round trip and not from
    // the record built here.
    ASSERT_TRUE(file.validate(error)) << error;
    SPXFile again;
    ASSERT_TRUE(SPXScript::pack(SPXScript::dump(file), again, error)) << error;
    EXPECT_EQ(again.write(), file.write());
}

TEST(SPXScript, DumpKeepsTheDiagnosticLinesAndAddsTheRest) {
    const std::string text = SPXScript::dump(spxtest::packFixture("geometry.txt"));
    // The line breaks inside the patterns tie each match to whole lines and also check which line
    // follows which.
    for (const char* line :
         {"SpxModule:beginSpriteX()\n  SpxModule:header({ word = 305419896, byte = 3, flags = 1 })\n",
          "\n    SpxModule:fxTile(0, { x = 10, y = 20, transform = 5 })\n"
          "    SpxModule:fxTileIndex(0, { tile = 1 })\n",
          "\n  SpxModule:action(2, { mode = 1, value = 65537, entries = { 1, 40, 0, 50 } })\n",
          "\n  SpxModule:endFrame(2)\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST(SPXScript, BadScriptsNameTheirLine) {
    const std::string begin =
        "SpxModule:beginSpriteX()\n  SpxModule:tile(0, { x = 0, y = 0, w = 4, h = 4 })\n";
    struct Case {
        std::string script;
        std::string message;
    };
    const Case cases[] = {
        {begin + "  SpxModule:tile(2, { x = 0, y = 0, w = 4, h = 4 })\n",
         "line 3: tile index 2 out of order"},
        {begin + "  SpxModule:beginFrame(0)\n    SpxModule:fxTile(0, { x = 0, y = 0, transform = 8, tile = 0 "
                 "})\n",
         "line 4: field 'transform'"},
        {begin + "  SpxModule:beginFrame(0)\n    SpxModule:fxTile(0, { x = 0, y = 0, transform = 0, tile = 1 "
                 "})\n",
         "line 4: field 'tile'"},
        {begin + "  SpxModule:beginFrame(0)\n    SpxModule:fxTile(0, { x = 0, y = 0, transform = 0 })\n"
                 "  SpxModule:endFrame(0)\n",
         "line 5: fxTile 0 has no tile index"},
        {begin + "  SpxModule:beginFrame(0)\n  SpxModule:endFrame(0)\n"
                 "  SpxModule:action(0, { mode = 0, value = 0, entries = { 1 } })\n",
         "line 5: entry 0 (1) is not a frame"},
        {begin + "  SpxModule:tile(1, { x = 0, y = 0, w = 4, h = 70000 })\n", "line 3: field 'h'"},
        {begin + "  SpxModule:wobble()\n", "line 3: unknown call"},
        {begin + "  tile(1)\n", "line 3: expected SpxModule:name(...)"},
        {begin + "  SpxModule:header({ flags = 2 })\n", "line 3: flags 2"},
        {begin, "line 2: the script has no endSpriteX"},
    };
    for (const Case& c : cases) {
        SPXFile file;
        std::string error;
        EXPECT_FALSE(SPXScript::pack(c.script, file, error)) << c.script;
        // Searching backwards from position 0 matches at the very start or not at all, so the
        // message must begin with the expected text and may go on after it.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

} // namespace
