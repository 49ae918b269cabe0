/*
 * Tests the application's launch, its pause and resume, and its random seeds. The launch test runs
 * the real app object against the shared Director and a scratch save folder, so the writable path
 * must be set before launching.
 */
#include "ScratchDir.h"

#include "app/GameApp.h"

#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/Scene.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace {

TEST(GameApp, LaunchSetsTheCanvasAndRunsTheLoadingScene) {
    const ScratchDir scratch("broom_gameapp_save");
    const std::filesystem::path& saveDir = scratch.path();
    plat::FileUtils::getInstance().setWritablePath(saveDir.string());
    plat::Director& director = plat::Director::getInstance();
    director.setFrameSize(1080, 1920);
    // A value unlike the expected 1/60 shows that the launch itself sets the interval.
    director.setAnimationInterval(0.5);
    GameApp app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    EXPECT_EQ(director.getWinSize(), plat::Size(480, 857));
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 60.0);
    // One frame is run before the checks on the running scene and on the save database.
    director.mainLoop(1.0f / 60);
    EXPECT_NE(director.getRunningScene(), nullptr);
    // The loading scene prepares the event store, which creates the save database.
    EXPECT_TRUE(std::filesystem::exists(saveDir / "VkSave"));

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    director.end();
}

TEST(GameApp, SeedsDifferFromLaunchToLaunch) {
    std::set<long> seeds;
    for (int i = 0; i < 8; ++i)
        seeds.insert(GameApp::makeRandomSeed());
    EXPECT_EQ(seeds.size(), 8u);
    // Seeds that differ must also give different first draws.
    srand48(GameApp::makeRandomSeed());
    const long first = lrand48();
    srand48(GameApp::makeRandomSeed());
    EXPECT_NE(lrand48(), first);
}

} // namespace
