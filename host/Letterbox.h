#pragma once
// Fits the 480:857 canvas into a window of any size: the largest centred rectangle of that aspect, with
// black bars on the sides or at the top and bottom.

#include "plat/Types.h"

struct Letterbox {
    // The rectangle in window coordinates, origin top left, y down.
    int x = 0, y = 0, width = 0, height = 0;

    static Letterbox fit(int windowWidth, int windowHeight, float canvasWidth = plat::kCanvasWidth,
                         float canvasHeight = plat::kCanvasHeight);

    // A window point relative to the rectangle's top left corner, ready for Director::convertToCanvas
    // with the rectangle's size as the frame size.
    float toFrameX(float windowX) const { return windowX - float(x); }
    float toFrameY(float windowY) const { return windowY - float(y); }
    // The same rectangle in GL's framebuffer coordinates (origin bottom left), scaled to the drawable size.
    Letterbox toGL(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) const;
};
