#include "LoaderTestSupport.h"

#include "save/VkEventSaver.h"

#include "plat/Texture2D.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs the game for 30 frames against the fixture packages with a fresh save directory.
class HeadlessLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        work =
            std::filesystem::temp_directory_path() / ("broom_headless_loading_" + std::to_string(getpid()));
        std::filesystem::remove_all(work);
        std::filesystem::create_directories(work);
        const std::string command =
            std::string(BROOM_GAME) + " --headless --fixed-step --frames 30 --content '" +
            loadertest::fixturePackages() + "' --save-dir '" + (work / "save").string() + "' --screenshot '" +
            (work / "shot.png").string() + "' 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        status = pclose(pipe);
    }
    void TearDown() override { std::filesystem::remove_all(work); }

    std::filesystem::path work;
    std::string output;
    int status = -1;
};

TEST_F(HeadlessLoadingTest, TheFirstSceneLoadsTheContentAndStaysOnItsLogo) {
    ASSERT_EQ(status, 0) << output;
    size_t at = 0;
    for (const char* line :
         {"LoadingScene create ...", "XDF::runScript -- script (lib.lua)",
          "XDF::runScript -- script (load_menu.lua)", "XDF::runScript -- script (move.lua)"}) {
        const size_t found = output.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in order, in:\n" << output;
        at = found;
    }
    EXPECT_EQ(output.find("lua ~~"), std::string::npos) << output;

    plat::FileUtils::getInstance().setWritablePath((work / "save").string());
    VkEventSaver* store = VkEventSaver::getInstance();
    store->load();
    EXPECT_EQ(store->getEventValue(1), 0);
    EXPECT_EQ(store->getEventValue(2), 0);

    // The logo fills the canvas from its bottom left corner, so the picture is the logo.
    int width = 0, height = 0, logoWidth = 0, logoHeight = 0;
    std::vector<uint8_t> shot, logo;
    const std::vector<uint8_t> shotFile = readFile((work / "shot.png").string());
    const std::vector<uint8_t> logoFile = readFile(loadertest::fixturePackages() + "/r26/logo.png");
    ASSERT_TRUE(plat::decodeImage(shotFile.data(), shotFile.size(), width, height, shot));
    ASSERT_TRUE(plat::decodeImage(logoFile.data(), logoFile.size(), logoWidth, logoHeight, logo));
    ASSERT_EQ(width, logoWidth);
    ASSERT_EQ(height, logoHeight);
    double difference = 0;
    for (size_t i = 0; i < shot.size(); i += 4)
        for (size_t c = 0; c < 3; ++c)
            difference += std::abs(int(shot[i + c]) - int(logo[i + c]));
    EXPECT_LT(difference / double(width * height * 3), 2.0);
}

} // namespace
