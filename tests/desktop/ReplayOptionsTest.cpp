// The command line of recordings, replays and the built-in player.

#include "Options.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// parseOptions opens the replay file itself, so a missing file, a folder or a recording without a
// seed is refused before any game starts. The record path is only a name at this point:
// "out.touch" passes without existing.
TEST(ReplayOptions, RecordReplayAndAutoplayAreParsedAndCheckedUpFront) {
    const ScratchDir scratch("broom_desktop_options");
    const std::string good = (scratch.path() / "good.touch").string();
    const std::string bare = (scratch.path() / "bare.touch").string();
    // Each stream is a temporary that closes at the end of its statement, so both files are
    // complete before the parser reads them.
    std::ofstream(good) << "# seed 5\n0 0 down 1 1\n";
    std::ofstream(bare) << "0 0 down 1 1\n";
    // An empty skill makes "--autoplay=" an unknown option, while an empty path after "--record"
    // is a known option with a bad value.
    const struct {
        std::vector<std::string> args;
        bool ok;
        const char* error; // part of the message when not ok
    } cases[] = {
        {{"--autoplay"}, true, ""},
        {{"--autoplay=novice"}, true, ""},
        {{"--autoplay=wizard"}, false, "unknown option"},
        {{"--autoplay="}, false, "unknown option"},
        {{"--record", "out.touch"}, true, ""},
        {{"--record"}, false, "needs a value"},
        {{"--record", ""}, false, "bad value"},
        {{"--replay", good}, true, ""},
        {{"--replay", bare}, false, "no '# seed N' line"},
        {{"--replay", (scratch.path() / "missing.touch").string()}, false, "cannot read"},
        {{"--replay", scratch.path().string()}, false, "directory"},
    };
    for (const auto& c : cases) {
        const OptionsResult r = parseOptions(c.args);
        EXPECT_EQ(r.ok, c.ok) << c.args[0] << " " << r.error;
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
        }
    }
    // Recording and replaying may be asked for together, and a bare "--autoplay" stands for the
    // skill "average".
    const OptionsResult all = parseOptions({"--autoplay", "--record", "a.touch", "--replay", good});
    ASSERT_TRUE(all.ok);
    EXPECT_TRUE(all.options.autoplay);
    EXPECT_EQ(all.options.record, "a.touch");
    EXPECT_EQ(all.options.replay, good);
    EXPECT_EQ(all.options.autoplaySkill, "average");
    for (const std::string skill : {"novice", "average", "expert"}) {
        const OptionsResult r = parseOptions({"--autoplay=" + skill});
        ASSERT_TRUE(r.ok) << skill;
        EXPECT_TRUE(r.options.autoplay);
        EXPECT_EQ(r.options.autoplaySkill, skill);
    }
}

} // namespace
