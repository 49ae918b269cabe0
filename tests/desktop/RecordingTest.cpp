// The recording's file format (written by the recorder, read back by the touch script) and the fixed-step
// clock that numbers the steps a recording counts in.

#include "FramePacer.h"
#include "TouchRecorder.h"
#include "TouchScript.h"

#include "FileContents.h"
#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

// The touches are compared as an ordered list, so the two touches of step 17 must come back as
// written, id 81 before id 3; sorting them by id on the way would fail the test.
TEST(TouchRecording, WhatIsWrittenReadsBackAsTheSameTouchesAndHeader) {
    const ScratchDir scratch("broom_desktop_recording");
    const std::string path = (scratch.path() / "run.touch").string();
    // Floats that a short decimal form would not give back exactly, and the extremes of the canvas.
    const std::vector<ScriptedTouch> touches = {
        {0, 0, TouchPhase::Down, 240.0f, 428.5f},
        {0, 90, TouchPhase::Move, 1.0f / 3.0f, 856.99994f},
        {17, 81, TouchPhase::Up, -12.345678f, std::nextafter(100.0f, 200.0f)},
        {17, 3, TouchPhase::Cancel, 0.1f, 1e-7f},
        {123456, 1, TouchPhase::Down, 479.99997f, 3.0e4f},
    };
    TouchRecorder recorder;
    // The recording opens with what is known at the start: seed, time and save hash. The number of
    // steps is not among them.
    ASSERT_TRUE(recorder.open(path, {-42, 1766534400LL, 0x00c0ffee12345678ULL}));
    for (const ScriptedTouch& touch : touches)
        recorder.write(touch);
    // The length is handed over only after the last touch, and it may lie past that touch's step:
    // 123460 here against 123456. A replay therefore also runs the quiet steps at the end.
    recorder.finish(123460);
    // Closing comes before reading, since buffered text may reach the file only then; a failed
    // close ends the test here, before a partial file is compared.
    ASSERT_TRUE(recorder.close());

    const std::string text = fileText(path);
    // rfind with position 0 matches only at the very start of the text, so the seed must be the
    // first line and not merely present.
    EXPECT_EQ(text.rfind("# seed -42\n", 0), 0u) << text;
    RecordingHeader header;
    ASSERT_TRUE(TouchScript::readHeader(text, header));
    EXPECT_EQ(header.seed, -42);
    ASSERT_TRUE(header.time.has_value());
    EXPECT_EQ(*header.time, 1766534400LL);
    ASSERT_TRUE(header.frames.has_value());
    EXPECT_EQ(*header.frames, 123460);
    ASSERT_TRUE(header.saveHash.has_value());
    EXPECT_EQ(*header.saveHash, 0x00c0ffee12345678ULL);
    const TouchScript script = TouchScript::parse(text, path);
    // The parser gets the whole text, header lines included, so this also checks that the '#'
    // lines are not counted as bad lines.
    EXPECT_EQ(script.badLineCount(), 0);
    EXPECT_EQ(script.events(), touches);
}

// A seed counts only above the first touch, but blank lines, other '#' lines and a missing space
// after '#' do not hide it. In the row with seeds 4 and 5 a touch stands between them, so 4 is the
// result.
TEST(TouchRecording, AHeaderNeedsItsSeedBeforeTheFirstTouch) {
    const struct {
        const char* text;
        bool ok;
        long seed;
        const char* error;
    } cases[] = {
        {"# seed 7\n0 0 down 1 2\n", true, 7, ""},
        {"\n# time 5\n#seed 9\n", true, 9, ""},
        {"# seed x\n", false, 0, "'# seed x' is not a seed the generator can take"},
        {"0 0 down 1 2\n# seed 7\n", false, 0, "no '# seed N' line before its first touch"},
        {"", false, 0, "no '# seed N' line before its first touch"},
        {"# a comment\n# seed 3\n", true, 3, ""},
        {"# seed 4\n0 0 down 1 2\n# seed 5\n# frames 9\n", true, 4,
         ""}, // a seed after the touches is no header
        // Too large for the generator's type: named as such, not as a missing line.
        {"# seed 99999999999999999999\n", false, 0,
         "'# seed 99999999999999999999' is not a seed the generator"},
    };
    for (const auto& c : cases) {
        RecordingHeader header;
        EXPECT_EQ(TouchScript::readHeader(c.text, header), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(header.seed, c.seed) << c.text;
        } else {
            // Only the start of the message is compared, which lets a table row stop in the middle
            // of a sentence. The seed column of a failing row is not looked at.
            EXPECT_EQ(header.error.rfind(c.error, 0), 0u) << header.error;
        }
    }
}

// A bad length leaves frames empty but does not fail the header. 2000000000 would fit a 32-bit int
// and is still refused, so the limit is lower than the type's; "12x" is dropped whole and not read
// as 12.
TEST(TouchRecording, ALengthOutsideWhatAStepCountCanBeIsIgnored) {
    const struct {
        const char* line;
        std::optional<int> frames;
    } cases[] = {
        {"# frames 1000000000\n", 1000000000},    {"# frames 2000000000\n", std::nullopt},
        {"# frames 99999999999\n", std::nullopt}, {"# frames 0\n", std::nullopt},
        {"# frames 12x\n", std::nullopt},
    };
    for (const auto& c : cases) {
        RecordingHeader header;
        // The tested line follows a touch, where a seed would no longer count but a length still
        // does.
        ASSERT_TRUE(TouchScript::readHeader(std::string("# seed 1\n0 0 down 1 2\n") + c.line, header));
        EXPECT_EQ(header.frames, c.frames) << c.line;
    }
}

TEST(TouchRecording, AnUnwritableFileIsRefused) {
    TouchRecorder recorder;
    // The folder does not exist, so the file cannot be created; open has to report that and leave
    // the recorder closed.
    EXPECT_FALSE(recorder.open("/nonexistent-dir/run.touch", {1, std::nullopt}));
    EXPECT_FALSE(recorder.isOpen());
}

// takeSteps adds the elapsed time to owed, takes out whole intervals as steps and leaves the rest
// in owed for the next call. With 0.5 T owed and 0.6 T elapsed, 1.1 T gives one step and 0.1 T
// stays. At the cap nothing is carried over: 5.5 T gives four steps and leaves 0, not 1.5 T. A
// negative elapsed time gives no step and no debt.
TEST(FrameSteps, ALateFrameCatchesUpWithAtMostFourStepsAndBeyondThatTheGameSlows) {
    constexpr double T = FramePacer::kInterval;
    const struct {
        double owedBefore, elapsed;
        int steps;
        double owedAfter;
    } cases[] = {
        {0, T, 1, 0},             // on time
        {0, 0.5 * T, 0, 0.5 * T}, // early: nothing due yet
        {0.5 * T, 0.6 * T, 1, 0.1 * T},
        {0, 2.5 * T, 2, 0.5 * T}, // one frame late
        {0, 4 * T, 4, 0},
        {0, 5.5 * T, 4, 0}, // too late: four steps, the rest of the time is dropped
        {0, 10.0, 4, 0},    // a stall
        {0, -1.0, 0, 0},
    };
    for (const auto& c : cases) {
        double owed = c.owedBefore;
        EXPECT_EQ(FramePacer::takeSteps(owed, c.elapsed), c.steps) << c.elapsed / T;
        EXPECT_NEAR(owed, c.owedAfter, 1e-9) << c.elapsed / T;
    }
}

TEST(FrameSteps, SixtyFramesOfOneIntervalAreSixtySteps) {
    double owed = 0;
    int steps = 0;
    // The same owed runs through all 600 calls, so a rounding error that built up in it would show
    // as a step too few or too many in the sum.
    for (int i = 0; i < 600; ++i)
        steps += FramePacer::takeSteps(owed, FramePacer::kInterval);
    EXPECT_EQ(steps, 600);
}

} // namespace
