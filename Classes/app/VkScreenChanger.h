#pragma once
// Classifies the device screen at launch by aspect and size, and picks a design resolution from the aspect.

#include "plat/Types.h"

using VkScreenMode = int;
using VkScreenSize = int;

// Aspect classes of the screen.
enum : VkScreenMode { ScreenMode_16X9 = 0, ScreenMode_3X2 = 1, ScreenMode_5X3 = 2 };

// Size classes, by the long side of the screen (960 is split by a short side of 540).
enum : VkScreenSize {
    ScreenSize_320 = 0,
    ScreenSize_400 = 1,
    ScreenSize_480 = 2,
    ScreenSize_800 = 3,
    ScreenSize_854 = 4,
    ScreenSize_960x540 = 5,
    ScreenSize_960 = 6,
    ScreenSize_1280 = 7,
    ScreenSize_1920 = 8
};

class VkScreenChanger {
public:
    static VkScreenChanger* getInstance();
    virtual ~VkScreenChanger() = default;

    // Classifies the frame size, then sets the design resolution that matches the aspect.
    void initView(const plat::Size& frameSize);
    void analyseView(const plat::Size& frameSize);
    void adapterView(const plat::Size& frameSize);
    static bool isFlotEque(float a, float b, float tolerance);

    virtual VkScreenMode getMobileMode() const { return mobileMode; }
    virtual void setMobileMode(VkScreenMode mode) { mobileMode = mode; }
    virtual VkScreenSize getMobileSizeType() const { return mobileSizeType; }
    virtual void setMobileSizeType(VkScreenSize size) { mobileSizeType = size; }

protected:
    VkScreenChanger() = default;

private:
    VkScreenMode mobileMode = ScreenMode_16X9;
    VkScreenSize mobileSizeType = ScreenSize_320;
};
