#include "Options.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <functional>
#include <string>
#include <vector>

namespace {

const std::string kTouchScript = std::string(BROOM_TEST_DIR) + "/follow.touch";

struct GoodCase {
    std::vector<std::string> args;
    std::function<bool(const Options&)> check;
};

TEST(Options, DefaultsWithoutArguments) {
    const OptionsResult result = parseOptions({});
    ASSERT_TRUE(result.ok);
    const Options& o = result.options;
    EXPECT_FALSE(o.headless || o.fixedStep || o.hasSeed || o.gallery || o.stats || o.mute || o.help);
    EXPECT_EQ(o.frames, 0);
    EXPECT_EQ(o.windowWidth, 480);
    EXPECT_EQ(o.windowHeight, 857);
    EXPECT_TRUE(o.saveDir.empty() && o.contentDir.empty() && o.screenshot.empty() && o.touchScript.empty());
}

TEST(Options, AcceptsEveryOptionWithItsValue) {
    const std::vector<GoodCase> cases = {
        {{"--headless"}, [](const Options& o) { return o.headless; }},
        {{"--frames", "120"}, [](const Options& o) { return o.frames == 120; }},
        {{"--fixed-step"}, [](const Options& o) { return o.fixedStep; }},
        {{"--seed", "42"}, [](const Options& o) { return o.hasSeed && o.seed == 42; }},
        {{"--seed", "0"}, [](const Options& o) { return o.hasSeed && o.seed == 0; }},
        {{"--seed", "-7"}, [](const Options& o) { return o.hasSeed && o.seed == -7; }},
        {{"--save-dir", "/tmp/s"}, [](const Options& o) { return o.saveDir == "/tmp/s"; }},
        {{"--content", "c"}, [](const Options& o) { return o.contentDir == "c"; }},
        {{"--screenshot", "out.png"}, [](const Options& o) { return o.screenshot == "out.png"; }},
        {{"--touch-script", kTouchScript}, [](const Options& o) { return o.touchScript == kTouchScript; }},
        {{"--gallery"}, [](const Options& o) { return o.gallery; }},
        {{"--stats"}, [](const Options& o) { return o.stats; }},
        {{"--texture-report"}, [](const Options& o) { return o.textureReport && !o.stats; }},
        {{"--window", "240x428"},
         [](const Options& o) { return o.windowWidth == 240 && o.windowHeight == 428; }},
        {{"--mute"}, [](const Options& o) { return o.mute; }},
        {{"--help"}, [](const Options& o) { return o.help; }},
        // A run without drawing has no window to show either.
        {{"--logic-only"}, [](const Options& o) { return o.logicOnly && o.headless; }},
        // A value that looks like an option is still the value.
        {{"--screenshot", "--stats"}, [](const Options& o) { return o.screenshot == "--stats" && !o.stats; }},
        {{"--headless", "--fixed-step", "--frames", "3", "--stats", "--seed", "9"},
         [](const Options& o) {
             return o.headless && o.fixedStep && o.frames == 3 && o.stats && o.seed == 9;
         }},
        // The last of a repeated option wins.
        {{"--frames", "5", "--frames", "6"}, [](const Options& o) { return o.frames == 6; }},
    };
    for (const GoodCase& c : cases) {
        std::string line;
        for (const std::string& a : c.args)
            line += a + " ";
        const OptionsResult result = parseOptions(c.args);
        ASSERT_TRUE(result.ok) << line << ": " << result.error;
        EXPECT_TRUE(c.check(result.options)) << line;
    }
}

TEST(Options, RejectsWrongOptionsAndValues) {
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"-h"},
        {"headless"},
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-1"},
        {"--frames", "12x"},
        {"--frames", "1.5"},
        {"--frames", ""},
        {"--frames", " 3"},
        {"--frames", "+3"},
        {"--frames", "99999999999999999999"},
        {"--seed"},
        {"--seed", "abc"},
        {"--seed", "4 2"},
        {"--seed", "99999999999999999999"},
        {"--window", "480"},
        {"--window", "0x857"},
        {"--window", "480x"},
        {"--window", "x857"},
        {"--window", "480x857x2"},
        {"--window", "-480x857"},
        {"--window", "100000x857"},
        {"--save-dir", ""},
        {"--screenshot"},
        {"--headless", "--touch-script"},
    };
    for (const auto& args : cases) {
        std::string line;
        for (const std::string& a : args)
            line += "'" + a + "' ";
        const OptionsResult result = parseOptions(args);
        EXPECT_FALSE(result.ok) << line;
        EXPECT_FALSE(result.error.empty()) << line;
    }
}

TEST(Options, ATouchScriptThatCannotBeReadIsAWrongValueWithItsReason) {
    ScratchDir dir("options");
    const std::string locked = (dir.path() / "locked.touch").string();
    std::ofstream(locked) << "0 0 down 1 1\n";
    std::filesystem::permissions(locked, std::filesystem::perms::none);
    const bool rootReadsAnything = bool(std::ifstream(locked));
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {
        {(dir.path() / "missing.touch").string(), "No such file or directory"},
        {dir.path().string(), "it is a directory"},
    };
    if (!rootReadsAnything) cases.push_back({locked, "Permission denied"});
    for (const Case& c : cases) {
        const OptionsResult result = parseOptions({"--headless", "--touch-script", c.path});
        EXPECT_FALSE(result.ok) << c.path;
        EXPECT_NE(result.error.find("--touch-script"), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.path), std::string::npos) << result.error;
        EXPECT_NE(result.error.find(c.reason), std::string::npos) << result.error;
    }
}

TEST(Options, UsageNamesEveryOption) {
    const std::string usage = usageText();
    for (const char* name : {"--headless", "--frames N", "--fixed-step", "--seed N", "--save-dir DIR",
                             "--content DIR", "--screenshot FILE", "--touch-script FILE", "--gallery",
                             "--stats", "--window WxH", "--mute", "--help"})
        EXPECT_NE(usage.find(name), std::string::npos) << name;
}

} // namespace
