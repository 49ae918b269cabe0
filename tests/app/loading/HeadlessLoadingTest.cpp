/*
 * Starts the game as a separate process and judges it from outside: by its exit status, its
 * combined output, the save file and the screenshot it leaves in a scratch directory.
 */
#include "FileContents.h"
#include "LoaderTestSupport.h"

#include "save/VkEventSaver.h"

#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Runs the game for 30 frames against the fixture packages with a fresh save directory.
class HeadlessLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        work.emplace("broom_headless_loading");
        // The paths are quoted for the shell, and stderr joins stdout so that log lines from both
        // can be searched together.
        const std::string command = std::string(BROOM_GAME) +
                                    " --headless --fixed-step --frames 30 --content '" +
                                    loadertest::fixturePackages() + "' --save-dir '" + work->file("save") +
                                    "' --screenshot '" + work->file("shot.png") + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        // Reading to the end before pclose keeps the child from blocking on a full pipe. Longer
        // lines arrive in pieces and are joined again.
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        status = pclose(pipe);
    }
    void TearDown() override { work.reset(); }

    std::optional<ScratchDir> work;
    std::string output;
    // Stays -1 unless the process was started and waited for.
    int status = -1;
};

TEST_F(HeadlessLoadingTest, TheFirstSceneLoadsTheContentAndMovesOnToTheStartScene) {
    ASSERT_EQ(status, 0) << output;
    size_t at = 0;
    for (const char* line : {"LoadingScene create ...", "XDF::runScript -- script (lib.lua)",
                             "XDF::runScript -- script (load_menu.lua)",
                             "XDF::runScript -- script (move.lua)", "scene: StartScene"}) {
        // Each search begins at the previous match, so a line that appears only earlier in the
        // output counts as not found.
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order, in:\n" << output;
        at = found;
    }
    EXPECT_EQ(output.find("lua ~~"), std::string::npos) << output;

    plat::FileUtils::getInstance().setWritablePath(work->file("save"));
    VkEventSaver* store = VkEventSaver::getInstance();
    // Reads into this process what the game process saved; an unset key would give -1, not 0.
    store->load();
    EXPECT_EQ(store->getEventValue(1), 0);
    EXPECT_EQ(store->getEventValue(2), 0);

    // The canvas was written at the end of the run, whatever the start scene shows.
    int width = 0, height = 0;
    std::vector<uint8_t> shot;
    const std::vector<uint8_t> shotFile = fileBytes(work->file("shot.png"));
    ASSERT_TRUE(plat::decodeImage(shotFile.data(), shotFile.size(), width, height, shot));
    EXPECT_EQ(width, int(plat::kCanvasWidth));
    EXPECT_EQ(height, int(plat::kCanvasHeight));
}

} // namespace
