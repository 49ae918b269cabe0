// Runs the built bonetool on the test fixtures.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <sys/wait.h>

namespace {

struct ToolRun {
    std::string out;
    int status = -1;
};

// The shell splits args at spaces, so paths must hold none. Error output is merged into out, so a
// log line is found whichever stream it went to. Status −1 means that the command could not be
// started or did not exit normally.
ToolRun bonetool(const std::string& args) {
    const std::string command = std::string(BROOM_BINARY_DIR) + "/bonetool " + args + " 2>&1";
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

const std::string FIXTURES = std::string(BROOM_TEST_DIR) + "/fixtures/";

} // namespace

TEST(Bonetool, PoseMatchesTheHandComputedTransforms) {
    // At 2 s: root moved by (10, 20) of its (12, 24) over 2.4 s; the arm's stepped 90° holds and its
    // curved scale has reached (2, 0.5); the hand follows in the arm's turned and scaled space.
    const ToolRun run = bonetool("pose " + FIXTURES + "stick.json " + FIXTURES + "stick-wave.json 2");
    // The root stands at (10 + 10, 0 + 20) and the arm 5 above it; the hand's (3, 1) scales to (6,
    // 0.5) and turns 180° to land on (14, 24.5). The whole output is compared, so an extra log
    // line would fail the test.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "arm 20 25 180 2 0.5\n"
                       "hand 14 24.5 150 2 0.25\n"
                       "root 20 20 90 1 1\n");
}

TEST(Bonetool, InfoListsBonesSlotsAndSkins) {
    const ToolRun run = bonetool("info " + FIXTURES + "stick.json");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("bone hand parent arm\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("slot armSlot bone arm attachment arm\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("skin default armSlot/arm2 x 1 y 2 rotation 0 scale 2 1 size 6 6\n"),
              std::string::npos)
        << run.out;
}

TEST(Bonetool, BadInputExitsWithTheReadersLogLine) {
    const std::string broken = ::testing::TempDir() + "bonetool_broken.json";
    // The stream is a temporary, closed at the end of this statement, so the cut-off JSON is
    // written out before the tool reads it.
    std::ofstream(broken) << "{\"bones\": [";
    const ToolRun bad = bonetool("info " + broken);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("Bone2dHelp::readBoneFile -- json_parser_string error : "), std::string::npos)
        << bad.out;

    // Status 1 stands for an input file that cannot be read, 2 for an unusable command line, such
    // as a time that is not a number.
    EXPECT_EQ(bonetool("pose " + FIXTURES + "stick.json " + FIXTURES + "missing.json 1").status, 1);
    EXPECT_EQ(bonetool("pose " + FIXTURES + "stick.json " + FIXTURES + "stick-wave.json soon").status, 2);
    EXPECT_EQ(bonetool("list").status, 2);
}
