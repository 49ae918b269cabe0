// The whole first-run experience through the game executable: an empty save directory, the touch scripts
// next to this file, and the order of scenes and tutorial steps the game logs.

#include "FileContents.h"
#include "ScratchDir.h"

#include "plat/FileUtils.h"
#include "save/VkEventSaver.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace {

const std::string kGame = BROOM_BINARY_DIR "/broomstorm";

// Runs the game headless with the touch script for some frames; its log.
std::string play(const ScratchDir& dir, const std::string& script, int frames) {
    const std::string log = dir.file("log.txt");
    const std::string command = "'" + kGame + "' --headless --fixed-step --seed 1 --frames " +
                                std::to_string(frames) + " --save-dir '" + dir.file("save") +
                                "' --touch-script '" + BROOM_TEST_DIR "/" + script + "' >/dev/null 2>'" +
                                log + "' </dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return fileText(log);
}

// The scenes entered and the tutorial steps run, in order: "StartScene", "1", "2", ...
std::vector<std::string> flow(const std::string& log) {
    static const std::regex line(R"(scene: (\w+)|runXinShouYinDao step (\d+))");
    std::vector<std::string> seen;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
        seen.push_back((*it)[1].matched ? (*it)[1].str() : (*it)[2].str());
    return seen;
}

TEST(FirstRun, ANewPlayerIsLedThroughTheRewardThePreparationAndTheFirstBattle) {
    ScratchDir dir("broom_first_run", ScratchDir::Scope::Test);
    const std::vector<std::string> first = {
        "StartScene",       "1", "2", "3",                                     // the log-in reward
        "LevelSelectScene", "1", "2", "3",                                     // the start button
        "GameScene",        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", // the first battle
    };
    // The run stops a little after the last lesson: what follows is ordinary play, which the tables decide.
    EXPECT_EQ(flow(play(dir, "first-run.touch", 2950)), first);

    const std::vector<std::string> second = {
        "StartScene", "LevelSelectScene", "1", "2", "3", "4", "5", "6", "7", "GameScene",
    };
    EXPECT_EQ(flow(play(dir, "second-visit.touch", 460)), second);

    // The day-1 reward is stored; the five extras were free.
    plat::FileUtils::getInstance().setWritablePath(dir.file("save"));
    VkEventSaver::getInstance()->load();
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(1), 500);
    for (const int shown : {40001, 40002})
        EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(shown), 1) << shown;
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(40003), 2);
}

} // namespace
