/*
 * Tests how screen sizes are sorted into a shape class, a size class and a design size. Each case
 * uses a fresh changer, since classes carry over from one call to the next, while the design size
 * is read back from the shared Director.
 */
#include "LogCapture.h"
#include "app/VkScreenChanger.h"

#include "plat/Director.h"
#include "plat/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A changer with the start values, apart from the process-wide one.
class FreshChanger : public VkScreenChanger {};

TEST(VkScreenChanger, ClassifiesScreens) {
    struct Case {
        float width, height;
        VkScreenMode mode;
        VkScreenSize size;
        const char* log;
        plat::Size design;
    };
    // Turning 1080x1920 on its side keeps both classes and swaps the design size. 768x1024 has a
    // ratio of 1.33 and fits no class, so it shows the start values. 854.9 still counts as 854.
    const Case cases[] = {
        {1080, 1920, ScreenMode_16X9, ScreenSize_1920, "ScreenMode_16X9 ..", {480, 854}},
        {1920, 1080, ScreenMode_16X9, ScreenSize_1920, "ScreenMode_16X9 ..", {854, 480}},
        {768, 1024, ScreenMode_16X9, ScreenSize_320, "ScreenMode_16X9 ..", {480, 854}},
        {540, 960, ScreenMode_16X9, ScreenSize_960x540, "ScreenMode_16X9 ..", {480, 854}},
        {640, 960, ScreenMode_3X2, ScreenSize_960, "ScreenMode_3X2 ..", {800, 480}},
        {480, 800, ScreenMode_5X3, ScreenSize_800, "ScreenMode_5X3 ..", {480, 800}},
        {480, 854.9f, ScreenMode_16X9, ScreenSize_854, "ScreenMode_16X9 ..", {480, 854}},
    };
    for (const Case& c : cases) {
        FreshChanger changer;
        // Capture starts before initView, which must log exactly one line.
        LogCapture log{LogCapture::Stderr::Silence};
        changer.initView(plat::Size(c.width, c.height));
        EXPECT_EQ(changer.getMobileMode(), c.mode) << c.width << "x" << c.height;
        EXPECT_EQ(changer.getMobileSizeType(), c.size) << c.width << "x" << c.height;
        EXPECT_EQ(log.lines, std::vector<std::string>{c.log}) << c.width << "x" << c.height;
        EXPECT_EQ(plat::Director::getInstance().getWinSize(), c.design) << c.width << "x" << c.height;
    }
}

TEST(VkScreenChanger, AnUnknownScreenKeepsTheLastClasses) {
    FreshChanger changer;
    changer.analyseView(plat::Size(640, 960));
    // The first size has a ratio of 1.5 and sets both classes; the second, at 1.33, must leave
    // them alone.
    changer.analyseView(plat::Size(768, 1024));
    EXPECT_EQ(changer.getMobileMode(), ScreenMode_3X2);
    EXPECT_EQ(changer.getMobileSizeType(), ScreenSize_960);
}

TEST(VkScreenChanger, ToleranceBoundsAreInclusive) {
    EXPECT_TRUE(VkScreenChanger::isFlotEque(1.777777f, 1.777777f + 0.03f, 0.03f));
    EXPECT_TRUE(VkScreenChanger::isFlotEque(1.777777f, 1.777777f - 0.03f, 0.03f));
    // Just 0.0001 past the tolerance is enough to fail.
    EXPECT_FALSE(VkScreenChanger::isFlotEque(1.777777f, 1.777777f + 0.0301f, 0.03f));
}

} // namespace
