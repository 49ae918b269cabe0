/*
 * Checks how a number display turns an int into digit sprites: which action each one shows, where
 * it sits, and which nodes survive a change of value. The tests build a display over ten
 * registered digit actions, call updateScore() and compare the digit list with the expected
 * positions and actions. A negative value must still show a zero, and an unknown resource must
 * show nothing; both leave a trace in the log.
 */
#include "LogCapture.h"
#include "UiTestSupport.h"

#include "engine/spritex/VkSpriteX.h"
#include "ui/VkNumber.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The two lists run in step: entry i is the x position and the action of digit i, and the action
// number equals the digit shown.
struct Shown {
    std::vector<float> xs;
    std::vector<int> actions;
    bool operator==(const Shown&) const = default;
};

Shown shown(const VkNumber& number) {
    Shown s;
    for (const auto& digit : number.getDigits()) {
        s.xs.push_back(digit->getPositionX());
        s.actions.push_back(digit->getAction());
    }
    return s;
}

plat::RefPtr<VkNumber> display(int direction, float spacing) {
    uitest::registerDigits();
    plat::RefPtr<VkNumber> number(VkNumber::create());
    number->initNumber(uitest::kDigits, 100, 35, spacing, direction, 0);
    return number;
}

TEST(VkNumber, DigitsAndSpacing) {
    struct Case {
        int direction;
        float spacing;
        int value;
        Shown expected;
    };
    // Growing right lists the highest digit first, so 507 is 5, 0, 7 at 0, 30, 60. Growing left
    // starts at the lowest digit and steps to negative x, so the same value is 7, 0, 5 at 0, -30,
    // -60. The last row is the largest 32-bit int, with ten digits and a fractional spacing.
    const std::vector<Case> cases = {
        {VkNumber::kGrowRight, 30, 507, {{0, 30, 60}, {5, 0, 7}}},
        {VkNumber::kGrowLeft, 30, 507, {{0, -30, -60}, {7, 0, 5}}},
        {VkNumber::kGrowRight, 20, 0, {{0}, {0}}},
        {VkNumber::kGrowLeft, 20, 9, {{0}, {9}}},
        {VkNumber::kGrowRight, 20, 10, {{0, 20}, {1, 0}}},
        {VkNumber::kGrowLeft,
         12.5f,
         2147483647,
         {{0, -12.5f, -25, -37.5f, -50, -62.5f, -75, -87.5f, -100, -112.5f}, {7, 4, 6, 3, 8, 4, 7, 4, 1, 2}}},
    };
    for (const Case& c : cases) {
        auto number = display(c.direction, c.spacing);
        number->updateScore(c.value);
        EXPECT_EQ(shown(*number), c.expected) << c.direction << " " << c.value;
        EXPECT_EQ(number->getChildrenCount(), int(c.expected.xs.size()));
        EXPECT_EQ(number->getValue(), c.value);
    }
}

TEST(VkNumber, NothingIsDrawnBeforeTheFirstUpdate) {
    auto number = display(VkNumber::kGrowRight, 30);
    EXPECT_EQ(number->getChildrenCount(), 0);
    EXPECT_EQ(number->getPosition(), plat::Vec2(100, 35));
}

TEST(VkNumber, NodesAreReusedWhileTheDigitCountStays) {
    auto number = display(VkNumber::kGrowRight, 30);
    number->updateScore(1000);
    // The copied references keep the fourth node alive after it is dropped, so its parent can be
    // read below.
    const std::vector<plat::RefPtr<VkSpriteX>> four = number->getDigits();
    number->updateScore(999);
    ASSERT_EQ(number->getDigits().size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(number->getDigits()[i].get(), four[i].get());
    EXPECT_EQ(four[3]->getParent(), nullptr);
    EXPECT_EQ(shown(*number), (Shown{{0, 30, 60}, {9, 9, 9}}));
    number->updateScore(1000);
    ASSERT_EQ(number->getDigits().size(), 4u);
    EXPECT_EQ(number->getDigits()[0].get(), four[0].get());
    EXPECT_EQ(shown(*number), (Shown{{0, 30, 60, 90}, {1, 0, 0, 0}}));
    const VkSpriteX* tens = number->getDigits()[2].get();
    number->updateScore(4321);
    EXPECT_EQ(number->getDigits()[2].get(), tens);
}

TEST(VkNumber, NegativeValueShowsZeroWithOneLogLine) {
    auto number = display(VkNumber::kGrowLeft, 30);
    number->updateScore(123);
    // Capture starts after the valid update, so the one line counted comes from -5.
    LogCapture log(LogCapture::Stderr::Silence);
    number->updateScore(-5);
    EXPECT_EQ(shown(*number), (Shown{{0}, {0}}));
    EXPECT_EQ(number->getValue(), 0);
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST(VkNumber, UnknownResourceShowsNothingAndDoesNotCrash) {
    plat::RefPtr<VkNumber> number(VkNumber::create());
    number->initNumber("uitest-no-such-digits", 0, 0, 30, VkNumber::kGrowRight, 0);
    LogCapture log(LogCapture::Stderr::Silence);
    number->updateScore(42);
    EXPECT_TRUE(number->getDigits().empty());
    EXPECT_FALSE(log.lines.empty());
}

} // namespace
