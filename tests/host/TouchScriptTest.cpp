/*
 * Feeds touch scripts to the parser, as strings and as files, and compares the events, the count
 * of bad lines and the log that come back. A good line holds a frame, a touch id, a phase and two
 * coordinates. One that breaks this is logged with its place and skipped, while the lines around
 * it still count. Tests that check the log set up a LogCapture before the call, since it has to be
 * there when the lines are written.
 */
#include "TouchScript.h"
#include "LogCapture.h"

#include "plat/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TouchScript, ReadsEveryPhaseInFrameOrder) {
    // The lines mix a comment, a blank line, a CRLF ending and an indent, and frame 12 stands
    // before frame 11, so the parser has to sort by frame.
    const std::string text = "# a drag and a second finger\n"
                             "\n"
                             "10 0 down 240 100\r\n"
                             "  12 0 move 250.5 120\n"
                             "11 1 down 10 20\n"
                             "12 1 cancel 10 20\n"
                             "30 0 up 260 130\n";
    LogCapture log;
    const TouchScript script = TouchScript::parse(text, "drag.txt");
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(script.badLineCount(), 0);
    const std::vector<ScriptedTouch> expected = {
        {10, 0, TouchPhase::Down, 240, 100},    {11, 1, TouchPhase::Down, 10, 20},
        {12, 0, TouchPhase::Move, 250.5f, 120}, {12, 1, TouchPhase::Cancel, 10, 20},
        {30, 0, TouchPhase::Up, 260, 130},
    };
    EXPECT_EQ(script.events(), expected);
    // Events of one frame keep their file order.
    const std::vector<ScriptedTouch> frame12 = {expected[2], expected[3]};
    EXPECT_EQ(script.eventsForFrame(12), frame12);
    EXPECT_TRUE(script.eventsForFrame(0).empty());
    EXPECT_TRUE(script.eventsForFrame(31).empty());
}

TEST(TouchScript, SkipsEachBadLineWithOneLogLine) {
    const std::vector<std::string> bad = {
        "10 0 press 1 2",   // unknown phase
        "10 0 DOWN 1 2",    // phases are lower case
        "10 0 down 1",      // a coordinate missing
        "10 0 down 1 2 3",  // extra field
        "-1 0 down 1 2",    // negative frame
        "10 -2 down 1 2",   // negative id
        "ten 0 down 1 2",   // not a number
        "10 0 down x 2",    // not a number
        "10 0 down nan 2",  // not finite
        "1.5 0 down 1 2",   // frames are whole
        "10 0 down 1e39 2", // finite as a double, infinite as the float a touch holds
        "10 0 move 2 -1e39",
    };
    std::string text = "1 0 down 5 5\n";
    for (const std::string& line : bad)
        text += line + "\n";
    // A good line after the bad ones shows that parsing goes on to the end.
    text += "2 0 up 5 5\n";
    LogCapture log;
    const TouchScript script = TouchScript::parse(text, "bad.txt");
    EXPECT_EQ(script.badLineCount(), int(bad.size()));
    ASSERT_EQ(log.lines.size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) {
        // Lines are numbered from 1 and the good line comes first, so bad[0] is reported as
        // bad.txt:2.
        EXPECT_NE(log.lines[i].find("bad.txt:" + std::to_string(i + 2)), std::string::npos) << log.lines[i];
        EXPECT_NE(log.lines[i].find(bad[i]), std::string::npos) << log.lines[i];
    }
    // Stops here on a wrong size, as the next line reads index 1.
    ASSERT_EQ(script.events().size(), 2u);
    EXPECT_EQ(script.events()[1].phase, TouchPhase::Up);
}

TEST(TouchScript, MissingFileIsLoggedAndLeavesNoEvents) {
    LogCapture log;
    TouchScript script;
    EXPECT_FALSE(TouchScript::load("/nonexistent/touches.txt", script));
    EXPECT_TRUE(script.events().empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("/nonexistent/touches.txt"), std::string::npos);
}

TEST(TouchScript, LoadsAFixtureFile) {
    TouchScript script;
    ASSERT_TRUE(TouchScript::load(BROOM_TEST_DIR "/follow.touch", script));
    EXPECT_EQ(script.badLineCount(), 0);
    ASSERT_FALSE(script.events().empty());
    EXPECT_EQ(script.events().front().phase, TouchPhase::Down);
    EXPECT_EQ(script.events().back().phase, TouchPhase::Up);
}

} // namespace
