/*
 * Checks the host program's helpers for frame figures, frame timing and folder lookup. FrameStats
 * gathers samples and start-up marks, then prints them as one line whose exact text is compared.
 * FramePacer is driven as a frame loop would do it, with a begin call, then endFrame(). The path
 * checks pass in environment values and an executable path as arguments, so they do not depend on
 * the real environment.
 */
#include "FramePacer.h"
#include "FrameStats.h"
#include "HostPaths.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

TEST(FrameStats, AveragesDrawsAndKeepsTheWorstFrame) {
    FrameStats stats;
    // With no frames the means print as 0 instead of dividing by zero.
    EXPECT_EQ(stats.formatLine(0),
              "stats: frames=0 mean_ms=0.000 worst_ms=0.000 draws=0.0 gl_draws=0.0 peak_rss_kb=0");
    stats.addFrame(2.0, 100, 3);
    stats.addFrame(6.5, 103, 4);
    stats.addFrame(1.0, 100, 2);
    // The mean is 9.5 / 3 = 3.167 ms, draws are 303 / 3 = 101 and GL draws 9 / 3 = 3. The worst
    // frame is the middle one, so keeping just the first or last would fail.
    EXPECT_EQ(stats.formatLine(1234),
              "stats: frames=3 mean_ms=3.167 worst_ms=6.500 draws=101.0 gl_draws=3.0 peak_rss_kb=1234");
    EXPECT_GT(FrameStats::peakRssKb(), 0);
}

TEST(FrameStats, StartUpTimesAreTheFirstMarksAndFollowTheFrameFigures) {
    FrameStats stats;
    stats.markMenu(56.78);
    stats.markFirstFrame(12.34);
    stats.markFirstFrame(20);
    stats.markMenu(99);
    // The later marks, 20 and 99, are ignored. first_frame_ms is printed before menu_ms although
    // the menu was marked first, and both are rounded to one decimal.
    EXPECT_EQ(stats.formatLine(7), "stats: frames=0 mean_ms=0.000 worst_ms=0.000 draws=0.0 gl_draws=0.0 "
                                   "peak_rss_kb=7 first_frame_ms=12.3 menu_ms=56.8");
    const double now = FrameStats::msSinceStart();
    EXPECT_GT(now, 0);
    // Two reads may fall on the same clock tick, so equal is accepted but going back is not.
    EXPECT_GE(FrameStats::msSinceStart(), now);
}

// Negative steps become 0, so time never runs backwards, and a long stall of 5 seconds is cut to
// kMaxStep.
TEST(FramePacer, StepIsClampedToASaneRange) {
    const double cases[][2] = {
        {-1.0, 0.0}, {0.0, 0.0}, {0.016, 0.016}, {0.1, 0.1}, {5.0, FramePacer::kMaxStep}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FramePacer::clampStep(c[0]), c[1]) << c[0];
}

TEST(FramePacer, FixedStepIsExactlyOneSixtieth) {
    FramePacer pacer(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pacer.beginFrame(), 1.0 / 60.0);
        pacer.endFrame();
    }
}

TEST(FramePacer, UnpacedFramesRunAStepEachAndTheClockStartsAfreshAfterwards) {
    FramePacer pacer(false);
    EXPECT_EQ(pacer.beginSteps(), 1);
    pacer.setUnpaced(true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pacer.beginSteps(), 1) << i;
        pacer.endFrame();
    }
    // The first paced frame is a first frame again, not a catch-up for the unpaced ones.
    pacer.setUnpaced(false);
    EXPECT_EQ(pacer.beginSteps(), 1);
}

TEST(HostPaths, SaveDirFollowsXdgThenHome) {
    EXPECT_EQ(HostPaths::defaultSaveDir("/data", "/home/a"), "/data/broomstorm/");
    EXPECT_EQ(HostPaths::defaultSaveDir(nullptr, "/home/a"), "/home/a/.local/share/broomstorm/");
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    EXPECT_EQ(HostPaths::defaultSaveDir("rel", "/home/a"), "/home/a/.local/share/broomstorm/");
    // Empty strings count as unset; with neither folder known the result is empty.
    EXPECT_EQ(HostPaths::defaultSaveDir("", ""), "");
}

// Folders are created from least to most preferred, and the same executable path is looked up
// after each step, so every new folder must win over the one before: the build's content, then
// share/broomstorm/content beside bin, then bin/content.
TEST(HostPaths, ContentNextToTheExecutableWins) {
    namespace fs = std::filesystem;
    const ScratchDir scratch("broom_host_paths_test");
    const fs::path& root = scratch.path();
    fs::create_directories(root / "bin");
    std::ofstream(root / "bin" / "broomstorm") << "";
    // Nothing installed: the build's own content folder.
    EXPECT_EQ(HostPaths::defaultContentDir((root / "bin" / "broomstorm").string()),
              BROOM_BINARY_DIR "/content");
    fs::create_directories(root / "share" / "broomstorm" / "content");
    EXPECT_EQ(HostPaths::defaultContentDir((root / "bin" / "broomstorm").string()),
              fs::canonical(root / "share" / "broomstorm" / "content").string());
    fs::create_directories(root / "bin" / "content");
    EXPECT_EQ(HostPaths::defaultContentDir((root / "bin" / "broomstorm").string()),
              fs::canonical(root / "bin" / "content").string());
}

} // namespace
