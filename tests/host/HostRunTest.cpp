// Runs the built executables headless and checks what a player would see and what a script would read: the
// game for its command line, the platform demonstration for pictures that do not change with the game.
// When the demonstration changes on purpose, refresh its references with
//   build/broomdemo --headless --fixed-step --frames 120 --screenshot tests/host/reference_demo.png
// (and --touch-script tests/host/follow.touch for reference_follow.png), and look at them first.

#include "FileContents.h"
#include "ScratchDir.h"

#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const std::string kGame = BROOM_BINARY_DIR "/broomstorm";
const std::string kDemo = BROOM_BINARY_DIR "/broomdemo";
const std::string kFixtures = BROOM_TEST_DIR;
// Mean absolute difference per channel allowed against a reference picture (0..255): a run one frame
// early already differs by about 0.6.
constexpr double kTolerance = 0.35;
// A window of another size is drawn at another resolution and scaled back: softer stars, same picture.
constexpr double kScaledTolerance = 1.5;

struct RunResult {
    int status = -1;
    std::string out, err;
};

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        scratch_.emplace("broom_host", ScratchDir::Scope::Test);
        dir_ = scratch_->path();
    }
    void TearDown() override { scratch_.reset(); }

    RunResult run(const std::string& arguments, const std::string& binary = kDemo) const {
        const std::string out = (dir_ / "stdout.txt").string(), err = (dir_ / "stderr.txt").string();
        const std::string command =
            "'" + binary + "' " + arguments + " >'" + out + "' 2>'" + err + "' </dev/null";
        const int raw = std::system(command.c_str());
        RunResult result;
        result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        result.out = fileText(out);
        result.err = fileText(err);
        return result;
    }
    // The usual headless run of 120 frames into `shot`, with its own save directory.
    std::string headless(const std::string& shot, const std::string& more = "") const {
        return "--headless --fixed-step --frames 120 --save-dir '" + (dir_ / "save").string() +
               "' --screenshot '" + (dir_ / shot).string() + "' " + more;
    }
    std::optional<ScratchDir> scratch_;
    fs::path dir_;
};

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    const uint8_t* at(int x, int y) const { return &rgba[(size_t(y) * width + x) * 4]; }
};

Picture load(const fs::path& path) {
    Picture picture;
    const std::string bytes = fileText(path);
    plat::decodeImage(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture.width,
                      picture.height, picture.rgba);
    return picture;
}

// Mean absolute difference of the colour channels.
double meanDifference(const Picture& a, const Picture& b) {
    if (a.width != b.width || a.height != b.height || a.rgba.empty()) return 255;
    double sum = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.rgba[i]) - int(b.rgba[i]));
    return sum / (double(a.rgba.size()) * 3 / 4);
}

// How golden a small square around a canvas point looks: red and green well above blue, summed.
double goldAround(const Picture& picture, int canvasX, int canvasY) {
    const int cx = canvasX, cy = picture.height - canvasY; // canvas y up, picture rows down
    double gold = 0;
    for (int y = cy - 6; y <= cy + 6; ++y)
        for (int x = cx - 6; x <= cx + 6; ++x) {
            const uint8_t* p = picture.at(x, y);
            gold += std::max(0, (int(p[0]) + int(p[1])) / 2 - int(p[2]));
        }
    return gold;
}

const std::regex
    kStatsLine(R"(stats: frames=(\d+) mean_ms=([0-9.]+) worst_ms=([0-9.]+) draws=([0-9.]+) )"
               R"(gl_draws=([0-9.]+) peak_rss_kb=([0-9]+) first_frame_ms=([0-9.]+)( menu_ms=([0-9.]+))?)"
               R"(( state=[0-9a-f]{16})?\n)");

TEST_F(HostRun, GameRunsHeadlessForItsFramesAndWritesTheCanvas) {
    const RunResult r = run(headless("game.png", "--stats --seed 7 --mute"), kGame);
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture shot = load(dir_ / "game.png");
    EXPECT_EQ(shot.width, 480);
    EXPECT_EQ(shot.height, 857);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, kStatsLine)) << r.out;
    EXPECT_EQ(m[1], "120");
    EXPECT_LE(std::stod(m[2]), std::stod(m[3]));
    EXPECT_GT(std::stol(m[6]), 0);
    // By frame 120 the start scene shows, and it cannot come before the first frame.
    ASSERT_TRUE(m[8].matched) << r.out;
    EXPECT_GT(std::stod(m[7]), 0);
    EXPECT_GE(std::stod(m[9]), std::stod(m[7]));
}

TEST_F(HostRun, DemoMatchesTheReferencePictureAndBatchesItsDraws) {
    const RunResult r = run(headless("demo.png", "--stats"));
    ASSERT_EQ(r.status, 0) << r.err;
    const Picture shot = load(dir_ / "demo.png");
    ASSERT_EQ(shot.width, 480);
    ASSERT_EQ(shot.height, 857);
    EXPECT_LT(meanDifference(shot, load(kFixtures + "/reference_demo.png")), kTolerance);

    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, kStatsLine)) << r.out;
    // The demonstration has no main menu.
    EXPECT_FALSE(m[8].matched) << r.out;
    // Over a hundred sprites, merged into a handful of GL draws.
    EXPECT_GT(std::stod(m[4]), 100);
    EXPECT_GE(std::stod(m[5]), 1);
    EXPECT_LT(std::stod(m[5]), 20);
}

TEST_F(HostRun, LongHeadlessRunsKeepTheirMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's quarantine holds freed memory, so peak memory says nothing here";
#endif
    // A software rasteriser left to queue frames grows by well over 100 kB a frame.
    long peakKb[2] = {0, 0};
    const char* frames[2] = {"120", "900"};
    for (int i = 0; i < 2; ++i) {
        const RunResult r = run(std::string("--headless --fixed-step --stats --frames ") + frames[i] +
                                " --save-dir '" + (dir_ / "save").string() + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.out, m, kStatsLine)) << r.out;
        peakKb[i] = std::stol(m[6]);
    }
    EXPECT_LT(peakKb[1] - peakKb[0], 40 * 1024)
        << peakKb[0] << " kB after 120 frames, " << peakKb[1] << " after 900";
}

TEST_F(HostRun, TouchScriptDragsTheFollower) {
    const RunResult plain = run(headless("plain.png"));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const RunResult dragged = run(headless("dragged.png", "--touch-script '" + kFixtures + "/follow.touch'"));
    ASSERT_EQ(dragged.status, 0) << dragged.err;
    const Picture before = load(dir_ / "plain.png"), after = load(dir_ / "dragged.png");
    ASSERT_EQ(after.width, 480);
    // The gold star starts at (240, 160) and the script leaves it at (380, 640).
    EXPECT_GT(goldAround(before, 240, 160), 4 * goldAround(after, 240, 160) + 100);
    EXPECT_GT(goldAround(after, 380, 640), 4 * goldAround(before, 380, 640) + 100);
    EXPECT_LT(meanDifference(after, load(kFixtures + "/reference_follow.png")), kTolerance);
}

// Total brightness of a square around a canvas point.
double lightAround(const Picture& picture, int canvasX, int canvasY, int half) {
    double light = 0;
    for (int y = picture.height - canvasY - half; y <= picture.height - canvasY + half; ++y)
        for (int x = canvasX - half; x <= canvasX + half; ++x)
            light += picture.at(x, y)[0] + picture.at(x, y)[1];
    return light;
}

TEST_F(HostRun, TappingTheGemChimesAndBurstsOnlyWhenReleasedInside) {
    struct Case {
        std::string script;
        bool tapped;
    };
    const std::vector<Case> cases = {
        {"100 0 down 404 110\n104 0 up 404 110\n", true},
        {"100 0 down 404 110\n102 0 move 200 400\n104 0 up 200 400\n", false}, // dragged off the gem
        {"100 0 down 300 110\n104 0 up 300 110\n", false},                     // beside it
    };
    const Picture plain = [&] {
        EXPECT_EQ(run(headless("plain.png", "--frames 125")).status, 0);
        return load(dir_ / "plain.png");
    }();
    for (const Case& c : cases) {
        const fs::path script = dir_ / "tap.touch";
        std::ofstream(script) << c.script;
        const RunResult r = run(headless("tap.png", "--frames 125 --touch-script '" + script.string() + "'"));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err.find("demo: the gem was tapped") != std::string::npos, c.tapped) << c.script << r.err;
        // The sparks light up the gem's surroundings for a while after the tap.
        const double ratio =
            lightAround(load(dir_ / "tap.png"), 404, 110, 70) / lightAround(plain, 404, 110, 70);
        EXPECT_EQ(ratio > 1.15, c.tapped) << c.script << " ratio " << ratio;
    }
    EXPECT_TRUE(fs::is_regular_file(dir_ / "save" / "demo_chime.wav"));
}

TEST_F(HostRun, BadTouchLinesAreLoggedAndTheRunGoesOn) {
    const fs::path script = dir_ / "bad.touch";
    std::ofstream(script) << "5 0 down 380 640\nthis is no touch\n6 0 up 380 640\n";
    const RunResult r = run(headless("bad.png", "--touch-script '" + script.string() + "'"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("this is no touch"), std::string::npos) << r.err;
    EXPECT_GT(goldAround(load(dir_ / "bad.png"), 380, 640), 100);
}

TEST_F(HostRun, OtherWindowSizesStillGiveTheCanvasPicture) {
    for (const char* size : {"960x857", "240x428"}) {
        const RunResult r = run(headless("sized.png", std::string("--window ") + size));
        ASSERT_EQ(r.status, 0) << size << ": " << r.err;
        const Picture shot = load(dir_ / "sized.png");
        ASSERT_EQ(shot.width, 480) << size;
        ASSERT_EQ(shot.height, 857) << size;
        EXPECT_LT(meanDifference(shot, load(kFixtures + "/reference_demo.png")), kScaledTolerance) << size;
    }
}

TEST_F(HostRun, WrongCommandLinesExitWithStatusTwoAndTheUsage) {
    for (const char* arguments : {"--bogus", "--frames", "--frames zero", "--window 480", "--seed", "gallery",
                                  "--headless --touch-script /nonexistent/replay.touch"}) {
        const RunResult r = run(arguments, kGame);
        EXPECT_EQ(r.status, 2) << arguments;
        EXPECT_NE(r.err.find("usage: broomstorm"), std::string::npos) << arguments;
    }
    const RunResult help = run("--help", kGame);
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--touch-script FILE"), std::string::npos);
}

TEST_F(HostRun, GalleryOptionStartsTheContentViewer) {
    const RunResult r = run(headless("gallery.png", "--gallery --frames 3"), kGame);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("gallery: spx "), std::string::npos) << r.err;
}

TEST_F(HostRun, NoPictureOfARunIsDrawnAtLessThanHalfItsSize) {
    // From a first start through the tutorials, the menus and a battle past the three bosses, counting what
    // every step would draw.
    const RunResult r = run("--logic-only --fixed-step --mute --seed 3 --autoplay=expert --frames 30000 "
                            "--texture-report --save-dir '" +
                                (dir_ / "save").string() + "'",
                            kGame);
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex(R"(textures: drawn=(\d+) under_half=(\d+) )")))
        << r.out;
    EXPECT_EQ(m[2], "0") << r.out;
    EXPECT_GT(std::stoi(m[1]), 60) << r.out;
    // The copter's and the pudding's shots, the missile's blast, the scatter shot, the map and the bosses.
    for (const char* seen : {"700008", "700005", "120002", "sandan-texture", "900001", "bigAngle-texture",
                             "800002", "dragon-texture"})
        EXPECT_TRUE(
            std::regex_search(r.out, std::regex(std::string("texture: ") + seen + " \\d+x\\d+ largest")))
            << seen << "\n"
            << r.out;
}

TEST_F(HostRun, AnUnwritableScreenshotIsAFailure) {
    const RunResult r = run("--headless --fixed-step --frames 2 --save-dir '" + (dir_ / "save").string() +
                            "' --screenshot /nonexistent/dir/shot.png");
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("/nonexistent/dir/shot.png"), std::string::npos) << r.err;
}

} // namespace
