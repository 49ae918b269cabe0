// The whole game through the host, headless, with touches from a script: a player who has seen the
// tutorials plays from the main menu, buys an extra, starts, pauses with the HUD and quits; the gold spent
// on the extra is kept, nothing of the run is.

#include "FileContents.h"
#include "ScratchDir.h"

#include "save/VkEventSaver.h"

#include "plat/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

class HeadlessFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        plat::FileUtils::getInstance().setWritablePath(work.file("save"));
        VkEventSaver* store = VkEventSaver::getInstance();
        store->load();
        for (const auto& [key, value] :
             {std::pair{1, 1000}, {2, 0}, {3, 1}, {40001, 1}, {40002, 1}, {40003, 2}})
            store->setEventValue(key, value);
        store->save();
    }

    // Runs the game for the given frames with the touch script; the output, and the exit status.
    int play(int frames, const std::string& touches, std::string& output) {
        work.write("touches.txt", touches);
        const std::string command = std::string(BROOM_GAME) + " --headless --fixed-step --seed 7 --frames " +
                                    std::to_string(frames) + " --save-dir '" + work.file("save") +
                                    "' --touch-script '" + work.file("touches.txt") + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        return pclose(pipe);
    }
    static int storedKey(int key) {
        VkEventSaver::getInstance()->load();
        return VkEventSaver::getInstance()->getEventValue(key);
    }
    // Whether the lines appear in this order in the output.
    static bool inOrder(const std::string& output, std::initializer_list<const char*> lines) {
        size_t at = 0;
        for (const char* line : lines) {
            at = output.find(line, at);
            if (at == std::string::npos) return false;
            ++at;
        }
        return true;
    }

    ScratchDir work{"broom_scenes_headless"};
};

TEST_F(HeadlessFlowTest, MenuPreparationBattlePauseAndQuit) {
    // Play (start button), the skill extra, start, the HUD's pause button, the pause menu's quit button.
    const std::string touches = "60 0 down 240 120\n62 0 up 240 120\n"
                                "120 0 down 90 707\n122 0 up 90 707\n"
                                "150 0 down 240 100\n152 0 up 240 100\n"
                                "300 0 down 448 785\n302 0 up 448 785\n"
                                "360 0 down 340 240\n362 0 up 340 240\n";
    std::string output;
    ASSERT_EQ(play(400, touches, output), 0) << output;
    EXPECT_TRUE(inOrder(output, {"scene: StartScene", "scene: LevelSelectScene", "scene: GameScene",
                                 "battle: paused", "scene: StartScene"}))
        << output;
    EXPECT_EQ(output.find("scene: BalanceScene"), std::string::npos) << output;
    EXPECT_EQ(storedKey(1), 800);
    EXPECT_EQ(storedKey(2), 0);
}

TEST_F(HeadlessFlowTest, BackFromThePreparationScreenKeepsTheGold) {
    const std::string touches = "60 0 down 240 120\n62 0 up 240 120\n"
                                "120 0 down 90 707\n122 0 up 90 707\n"
                                "150 0 down 50 777\n152 0 up 50 777\n";
    std::string output;
    ASSERT_EQ(play(180, touches, output), 0) << output;
    EXPECT_TRUE(inOrder(output, {"scene: StartScene", "scene: LevelSelectScene", "scene: StartScene"}))
        << output;
    EXPECT_EQ(storedKey(1), 1000);
}

} // namespace
