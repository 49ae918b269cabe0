// The game program end to end: the built-in player reaches a battle, its recording replays to the same state
// hash, the same seed and touches give the same hash on every run, and so does a run that draws nothing.

#include "FileContents.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

const std::string kGame = BROOM_BINARY_DIR "/broomstorm";
// Long enough for the player to get through the tutorials and menus and well into the first battle (shots,
// kills, coins), short enough for a quick test.
constexpr int kFrames = 1200;

struct RunResult {
    int status = -1;
    std::string out, err, state;
};

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override { scratch_.emplace("broom_desktop_replay", ScratchDir::Scope::Test); }

    // A headless run with a fresh save folder of its own, or the one given; a run that would not end stops
    // after a minute.
    RunResult run(const std::string& arguments, std::string save = "") {
        const fs::path dir = scratch_->path();
        if (save.empty()) save = (dir / ("save" + std::to_string(++runs_))).string();
        const std::string out = (dir / "stdout.txt").string(), err = (dir / "stderr.txt").string();
        const std::string command = "timeout 60 '" + kGame + "' --headless --mute --stats --save-dir '" +
                                    save + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
        const int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = fileText(out);
        result.err = fileText(err);
        std::smatch m;
        if (std::regex_search(result.out, m, std::regex(R"( state=([0-9a-f]{16})\n)"))) result.state = m[1];
        return result;
    }
    std::string path(const std::string& name) const { return (scratch_->path() / name).string(); }

    std::optional<ScratchDir> scratch_;
    int runs_ = 0;
};

TEST_F(ReplayTest, TheBuiltInPlayersRecordingReplaysToTheSameStateAndAnotherSeedDoesNot) {
    const std::string frames = " --frames " + std::to_string(kFrames);
    const RunResult played =
        run("--seed 11 --autoplay --fixed-step --record '" + path("run.touch") + "'" + frames);
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.err.find("scene: GameScene"), std::string::npos) << "the player never reached a battle";
    ASSERT_FALSE(played.state.empty()) << played.out;
    const std::string recording = fileText(path("run.touch"));
    EXPECT_EQ(recording.rfind("# seed 11\n", 0), 0u) << recording.substr(0, 80);
    EXPECT_TRUE(std::regex_search(recording, std::regex(R"(\n\d+ 8[01] down )"))) << "no taps recorded";

    // Neither fixed-step nor a frame count on the command line: the replay brings its own steps, seed and
    // length. It is a second run of the same seed and touches, in another process and save folder.
    const RunResult replayed = run("--replay '" + path("run.touch") + "'");
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_EQ(replayed.state, played.state);
    EXPECT_NE(replayed.out.find("frames=" + std::to_string(kFrames) + " "), std::string::npos)
        << replayed.out;
    EXPECT_NE(replayed.err.find("scene: GameScene"), std::string::npos);

    // The hash follows the run: another seed plays another battle.
    const RunResult other = run("--seed 12 --autoplay --fixed-step" + frames);
    ASSERT_FALSE(other.state.empty()) << other.out << other.err;
    EXPECT_NE(other.state, played.state);
}

TEST_F(ReplayTest, ARunWithoutDrawingEndsInTheSameStateAndShootsTheSamePicture) {
    const std::string common = "--seed 11 --autoplay=expert --fixed-step --frames " + std::to_string(kFrames);
    const RunResult drawn = run(common + " --screenshot '" + path("drawn.png") + "'");
    const RunResult logic = run(common + " --logic-only --screenshot '" + path("logic.png") + "'");
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    ASSERT_EQ(logic.status, 0) << logic.err;
    ASSERT_FALSE(drawn.state.empty()) << drawn.out;
    EXPECT_EQ(logic.state, drawn.state);
    EXPECT_NE(logic.err.find("scene: GameScene"), std::string::npos) << "the player never reached a battle";
    // Only the captured frame is drawn, and it is the frame a drawn run shows.
    const std::string picture = fileText(path("drawn.png"));
    EXPECT_FALSE(picture.empty());
    EXPECT_TRUE(fileText(path("logic.png")) == picture) << "the two screenshots differ";
}

TEST_F(ReplayTest, TheNoviceFallsWhereTheExpertFliesOnAndEachRunIsOneLine) {
    // About five minutes of battle: the novice's first run ends well inside it, the expert's does not.
    const std::string common = "--seed 1002 --logic-only --fixed-step --frames 20000 --autoplay=";
    const RunResult novice = run(common + "novice");
    const RunResult expert = run(common + "expert");
    ASSERT_EQ(novice.status, 0) << novice.err;
    ASSERT_EQ(expert.status, 0) << expert.err;
    const std::regex runLine(R"(autoplay: run 1 skill=novice score=(\d+) coins=\d+ floor=([1-9]\d*) )"
                             R"(frames=(\d+) bosses=\d+ peak_bombs=\d+ peak_shields=\d+\n)");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(novice.err, m, runLine))
        << novice.err.substr(novice.err.size() > 2000 ? novice.err.size() - 2000 : 0);
    EXPECT_GT(std::stoi(m[1]), 0) << "the novice scored nothing";
    EXPECT_GT(std::stoi(m[3]), 600) << "the run lasted no time";
    EXPECT_NE(novice.err.find("autoplay: run 1 skill=novice minute=1 score="), std::string::npos);
    EXPECT_EQ(expert.err.find("autoplay: run 1 skill=expert score="), std::string::npos)
        << "the expert fell as soon as the novice";
    EXPECT_NE(expert.err.find("autoplay: run 1 skill=expert minute=4 score="), std::string::npos);
}

TEST_F(ReplayTest, AReplayWithoutItsSeedAndAMissingContentFolderAreWrongValues) {
    std::ofstream(path("bare.touch")) << "0 0 down 10 10\n0 0 up 10 10\n";
    const struct {
        std::string arguments;
        const char* says;
    } cases[] = {
        {"--replay '" + path("bare.touch") + "'", "no '# seed N' line"},
        {"--frames 5 --content '" + path("nowhere") + "'", "is not a directory"},
        {"--frames 5 --content '" + path("bare.touch") + "'", "is not a directory"},
    };
    for (const auto& c : cases) {
        const RunResult r = run(c.arguments);
        EXPECT_EQ(r.status, 2) << c.arguments;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << c.arguments;
    }
}

TEST_F(ReplayTest, AReplayWithoutAUsableLengthEndsShortlyAfterItsLastInput) {
    const std::string touches = "10 0 down 100 100\n30 0 up 100 100\n";
    const struct {
        const char* name;
        std::string text;
        const char* says;
    } cases[] = {
        // What a crash leaves: no "# frames N" line, and a last line cut in half.
        {"cut.touch", "# seed 3\n" + touches + "31 0 mo",
         "has no '# frames N' line (cut short?): replaying to frame 150"},
        {"long.touch", "# seed 3\n" + touches + "# frames 2000000000\n", "has no '# frames N' line"},
        {"idle.touch", "# seed 3\n" + touches + "# frames 999999999\n", "claims 999999999 frames"},
    };
    for (const auto& c : cases) {
        std::ofstream(path(c.name), std::ios::binary) << c.text;
        const RunResult r = run("--replay '" + path(c.name) + "'");
        EXPECT_EQ(r.status, 0) << c.name << r.err;
        EXPECT_NE(r.out.find("frames=150 "), std::string::npos) << c.name << r.out;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << r.err;
    }
}

TEST_F(ReplayTest, AReplayOntoAnotherSaveThanItsOwnSaysSo) {
    const RunResult played = run("--seed 5 --fixed-step --frames 30 --record '" + path("short.touch") + "'");
    ASSERT_EQ(played.status, 0) << played.err;
    EXPECT_NE(fileText(path("short.touch")).find("\n# save "), std::string::npos);
    // A fresh save folder is the same empty store the recording began with.
    const RunResult same = run("--replay '" + path("short.touch") + "'");
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(same.err.find("was recorded on another save"), std::string::npos) << same.err;
    EXPECT_EQ(same.state, played.state);

    const std::string other = path("other-save");
    fs::create_directories(other);
    std::ofstream(other + "/VkSave", std::ios::binary) << "another player's store";
    const RunResult elsewhere = run("--replay '" + path("short.touch") + "'", other);
    EXPECT_EQ(elsewhere.status, 0) << elsewhere.err;
    EXPECT_NE(elsewhere.err.find("short.touch was recorded on another save (store "), std::string::npos)
        << elsewhere.err;
}

} // namespace
