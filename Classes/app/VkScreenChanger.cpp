/*
 * Sorts the screen by aspect and by long side, then sets the design resolution from the aspect
 * alone. initView must run analyseView before adapterView, which reads the mode stored by it. A
 * frame that matches no class leaves the stored value as it was, at first 16:9 and 320.
 */
#include "app/VkScreenChanger.h"

#include "plat/Director.h"
#include "plat/Log.h"

#include <algorithm>

VkScreenChanger* VkScreenChanger::getInstance() {
    // Never freed: the classification is wanted until the process ends.
    static VkScreenChanger* instance = new VkScreenChanger();
    return instance;
}

void VkScreenChanger::initView(const plat::Size& frameSize) {
    analyseView(frameSize);
    adapterView(frameSize);
}

bool VkScreenChanger::isFlotEque(float a, float b, float tolerance) {
    return a - tolerance <= b && b <= a + tolerance;
}

void VkScreenChanger::analyseView(const plat::Size& frameSize) {
    const float longSide = std::max(frameSize.width, frameSize.height);
    const float shortSide = std::min(frameSize.width, frameSize.height);
    // Keeps the division below from a zero short side; both classes then stay unchanged.
    if (shortSide <= 0) return;
    const float ratio = longSide / shortSide;
    // The tolerance bands do not overlap, so the order of the tests does not matter: 854x480 gives
    // 1.779 and is 16:9, 800x480 gives 1.667 and is 5:3, while 1280x800 gives 1.6 and matches
    // none.
    if (isFlotEque(1.777777f, ratio, 0.03f))
        setMobileMode(ScreenMode_16X9);
    else if (isFlotEque(1.666666f, ratio, 0.03f))
        setMobileMode(ScreenMode_5X3);
    else if (isFlotEque(1.5f, ratio, 0.03f))
        setMobileMode(ScreenMode_3X2);

    // Sizes must match exactly once the fraction is cut off.
    switch (static_cast<int>(longSide)) {
    case 320:
        setMobileSizeType(ScreenSize_320);
        break;
    case 400:
        setMobileSizeType(ScreenSize_400);
        break;
    case 480:
        setMobileSizeType(ScreenSize_480);
        break;
    case 800:
        setMobileSizeType(ScreenSize_800);
        break;
    case 854:
        setMobileSizeType(ScreenSize_854);
        break;
    case 960:
        setMobileSizeType(shortSide == 540 ? ScreenSize_960x540 : ScreenSize_960);
        break;
    case 1280:
        setMobileSizeType(ScreenSize_1280);
        break;
    case 1920:
        setMobileSizeType(ScreenSize_1920);
        break;
    default:
        break;
    }
}

void VkScreenChanger::adapterView(const plat::Size& frameSize) {
    plat::Director& director = plat::Director::getInstance();
    float longSide = 800;
    switch (getMobileMode()) {
    case ScreenMode_3X2:
        plat::log("ScreenMode_3X2 ..");
        director.setDesignResolutionSize(800, 480);
        return;
    case ScreenMode_5X3:
        plat::log("ScreenMode_5X3 ..");
        longSide = 800;
        break;
    case ScreenMode_16X9:
        plat::log("ScreenMode_16X9 ..");
        longSide = 854;
        break;
    default:
        break;
    }
    // The design follows the frame's orientation: in 16:9, 1280x720 gives 854x480 and 720x1280
    // gives 480x854. A square frame counts as upright.
    if (frameSize.width > frameSize.height)
        director.setDesignResolutionSize(longSide, 480);
    else
        director.setDesignResolutionSize(480, longSide);
}
