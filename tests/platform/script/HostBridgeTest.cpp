/*
 * Checks a bridge that finds host functions by name and JNI-style signature, such as ()Z, and
 * calls them. The fixture registers three small closures that work on its own fields, so a test
 * calls through the bridge and then reads those fields. Calls that find no match are judged by the
 * fallback they return and by the lines gathered in a LogCapture. The bridge is one shared
 * instance, so it is cleared before and after each test of the fixture. The last test stands apart
 * and checks the text that messageBox logs.
 */
#include "LogCapture.h"

#include "plat/HostBridge.h"
#include "plat/Log.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

class HostBridgeTest : public ::testing::Test {
protected:
    // Methods left by an earlier user of the shared bridge are dropped first, since a leftover
    // rateGame would break the test that expects none.
    void SetUp() override {
        bridge.clear();
        ASSERT_TRUE(bridge.registerMethod("isMusicEnabled", "()Z", [this] { return musicEnabled; }));
        ASSERT_TRUE(bridge.registerMethod("exitGame", "()V", [this] { ++exits; }));
        ASSERT_TRUE(bridge.registerMethod("onMoreGame", "()V", [this] { ++moreGames; }));
    }
    // The closures hold a pointer to this fixture object, which googletest destroys after the
    // test, so they have to leave the bridge before that.
    void TearDown() override { bridge.clear(); }

    plat::HostBridge& bridge = plat::HostBridge::getInstance();
    bool musicEnabled = true;
    int exits = 0;
    int moreGames = 0;
};

TEST_F(HostBridgeTest, RegisteredMethodsAreCalled) {
    LogCapture capture{LogCapture::Stderr::Silence};
    // The fallback is the opposite of the method's answer, here and below, so returning it instead
    // of calling the method would be caught.
    EXPECT_TRUE(bridge.callStaticBoolMethod("isMusicEnabled", "()Z", false));
    musicEnabled = false;
    EXPECT_FALSE(bridge.callStaticBoolMethod("isMusicEnabled", "()Z", true));
    EXPECT_TRUE(bridge.callStaticVoidMethod("exitGame", "()V"));
    EXPECT_TRUE(bridge.callStaticVoidMethod("onMoreGame", "()V"));
    EXPECT_TRUE(bridge.callStaticVoidMethod("onMoreGame", "()V"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(moreGames, 2);
    EXPECT_TRUE(capture.lines.empty());
}

struct SkippedCall {
    const char* label;
    const char* name;
    const char* signature;
    char kind; // which call: 'Z', 'V' or 'I'
    // A piece of the expected log line, not the whole of it.
    const char* logged;
};

TEST_F(HostBridgeTest, CallsThatFindNoMatchingMethodAreSkippedWithOneLine) {
    const std::vector<SkippedCall> cases = {
        {"unknown method", "rateGame", "()V", 'V', "offers no method rateGame ()V"},
        {"unknown bool method", "isVibrationOn", "()Z", 'Z', "offers no method isVibrationOn"},
        {"other signature", "isMusicEnabled", "()I", 'I', "isMusicEnabled is offered as ()Z, not ()I"},
        {"arguments in signature", "exitGame", "(I)V", 'V', "exitGame is offered as ()V, not (I)V"},
        {"void call of a bool method", "isMusicEnabled", "()Z", 'V', "cannot be called as a void method"},
        {"bool call of a void method", "exitGame", "()V", 'Z', "cannot be called as a bool method"},
    };
    for (const auto& c : cases) {
        // A fresh capture for each case lets the count below start from zero.
        LogCapture capture{LogCapture::Stderr::Silence};
        if (c.kind == 'Z') {
            // Asked with both fallbacks, because a fixed answer could match only one of them.
            EXPECT_TRUE(bridge.callStaticBoolMethod(c.name, c.signature, true))
                << c.label << ": the fallback";
            EXPECT_FALSE(bridge.callStaticBoolMethod(c.name, c.signature, false))
                << c.label << ": the fallback";
            // The two calls log a line each, so one is taken off to leave the single line that the
            // shared check below expects.
            capture.lines.pop_back();
        } else if (c.kind == 'I') {
            EXPECT_EQ(bridge.callStaticIntMethod(c.name, c.signature, -7), -7) << c.label;
        } else {
            EXPECT_FALSE(bridge.callStaticVoidMethod(c.name, c.signature)) << c.label;
        }
        ASSERT_EQ(capture.lines.size(), 1u) << c.label;
        EXPECT_TRUE(contains(capture.lines[0], c.logged)) << c.label << ": " << capture.lines[0];
        EXPECT_TRUE(contains(capture.lines[0], "skipped")) << c.label;
    }
    // Two cases name exitGame, one with the wrong signature and one as the wrong kind of call;
    // neither may have run it.
    EXPECT_EQ(exits, 0);
}

TEST_F(HostBridgeTest, RegistrationChecksTheSignatureAgainstTheResult) {
    struct Refused {
        const char* label;
        bool registered;
    };
    LogCapture capture{LogCapture::Stderr::Silence};
    // The registrations run while this list is built, from left to right, so the capture has to
    // exist already and lines[i] belongs to cases[i].
    const std::vector<Refused> cases = {
        {"bool method as ()V", bridge.registerMethod("a", "()V", [] { return true; })},
        {"void method as ()Z", bridge.registerMethod("b", "()Z", [] {})},
        {"int method as ()Z", bridge.registerMethod("c", "()Z", [] { return 3; })},
        {"no parentheses", bridge.registerMethod("d", "Z", [] { return true; })},
        {"arguments", bridge.registerMethod("e", "(I)V", [] {})},
        {"unknown letter", bridge.registerMethod("f", "()J", [] { return 1; })},
        {"empty", bridge.registerMethod("g", "", [] {})},
    };
    // Seven refusals must give seven lines; stopping here otherwise keeps the indexing below in
    // range.
    ASSERT_EQ(capture.lines.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_FALSE(cases[i].registered) << cases[i].label;
        EXPECT_TRUE(contains(capture.lines[i], "cannot register"))
            << cases[i].label << ": " << capture.lines[i];
    }
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g"})
        EXPECT_FALSE(bridge.hasMethod(name, "()V")) << name;
}

TEST_F(HostBridgeTest, IntMethodsAndReplacement) {
    ASSERT_TRUE(bridge.registerMethod("getCoins", "()I", [] { return 250; }));
    EXPECT_EQ(bridge.callStaticIntMethod("getCoins", "()I", 0), 250);
    // Registering a name again replaces the method, signature included.
    ASSERT_TRUE(bridge.registerMethod("getCoins", "()Z", [] { return true; }));
    EXPECT_TRUE(bridge.hasMethod("getCoins", "()Z"));
    EXPECT_FALSE(bridge.hasMethod("getCoins", "()I"));
    LogCapture capture{LogCapture::Stderr::Silence};
    EXPECT_EQ(bridge.callStaticIntMethod("getCoins", "()I", 0), 0);
    EXPECT_EQ(capture.lines.size(), 1u);
}

TEST_F(HostBridgeTest, AMethodMayUnregisterItselfWhileItRuns) {
    ASSERT_TRUE(bridge.registerMethod("once", "()V", [this] {
        // The closure still uses its captured pointer after removing itself, so the bridge has to
        // keep the running callable alive until it returns.
        bridge.unregisterMethod("once");
        ++exits;
    }));
    EXPECT_TRUE(bridge.callStaticVoidMethod("once", "()V"));
    // Made after the successful call, so that only the second one, which finds nothing, is
    // counted.
    LogCapture capture{LogCapture::Stderr::Silence};
    EXPECT_FALSE(bridge.callStaticVoidMethod("once", "()V"));
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(capture.lines.size(), 1u);
}

TEST_F(HostBridgeTest, UnregisteredMethodsAreGone) {
    // Removal goes by name alone and must leave the other registrations in place.
    bridge.unregisterMethod("exitGame");
    EXPECT_FALSE(bridge.hasMethod("exitGame", "()V"));
    EXPECT_TRUE(bridge.hasMethod("onMoreGame", "()V"));
    LogCapture capture{LogCapture::Stderr::Silence};
    EXPECT_FALSE(bridge.callStaticVoidMethod("exitGame", "()V"));
    EXPECT_EQ(exits, 0);
}

TEST(MessageBox, AnAssertionBoxBecomesOneLogLine) {
    LogCapture capture{LogCapture::Stderr::Silence};
    // The text comes first and the title second, while the log line puts the title in front.
    plat::messageBox("Classes/app/Global.cpp function:reset line:42", "Assert error");
    ASSERT_EQ(capture.lines.size(), 1u);
    EXPECT_EQ(capture.lines[0], "Assert error: Classes/app/Global.cpp function:reset line:42");
}

} // namespace
