#include "HostMethods.h"
#include "LogCapture.h"

#include "plat/HostBridge.h"
#include "plat/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(HostMethods, AnswerTheGamesCallsByNameAndSignature) {
    for (const bool music : {true, false}) {
        int exits = 0;
        HostMethods::install(music, [&] { ++exits; });
        plat::HostBridge& bridge = plat::HostBridge::getInstance();
        // The fallback differs from the answer, so a skipped call would show.
        EXPECT_EQ(bridge.callStaticBoolMethod("isMusicEnabled", "()Z", !music), music);
        EXPECT_TRUE(bridge.callStaticVoidMethod("exitGame", "()V"));
        EXPECT_EQ(exits, 1);
        // No page of other games on the desktop: the menu asks and builds no button for it.
        EXPECT_FALSE(bridge.hasMethod("onMoreGame", "()V"));
        std::vector<std::string> lines;
        {
            LogCapture log;
            // A call with another signature is not the host's method.
            EXPECT_FALSE(bridge.callStaticVoidMethod("isMusicEnabled", "()V"));
            lines = log.lines;
        }
        ASSERT_EQ(lines.size(), 1u);
        HostMethods::uninstall();
        EXPECT_FALSE(bridge.hasMethod("exitGame", "()V"));
        EXPECT_FALSE(bridge.callStaticBoolMethod("isMusicEnabled", "()Z", false));
        EXPECT_EQ(exits, 1);
    }
}

TEST(HostMethods, AskTheMusicChoiceAtEveryCall) {
    bool choice = false;
    HostMethods::install([&] { return choice; }, nullptr);
    plat::HostBridge& bridge = plat::HostBridge::getInstance();
    EXPECT_FALSE(bridge.callStaticBoolMethod("isMusicEnabled", "()Z", true));
    choice = true;
    EXPECT_TRUE(bridge.callStaticBoolMethod("isMusicEnabled", "()Z", false));
    HostMethods::uninstall();
}

} // namespace
