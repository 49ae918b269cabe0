/*
 * Computes the centred canvas rectangle for a window and converts it to framebuffer coordinates;
 * window sizes that are zero or negative give an empty box.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

Letterbox Letterbox::fit(int windowWidth, int windowHeight, float canvasWidth, float canvasHeight) {
    Letterbox box;
    if (windowWidth <= 0 || windowHeight <= 0 || canvasWidth <= 0 || canvasHeight <= 0) return box;
    const double aspect = double(canvasWidth) / double(canvasHeight);
    // A 1000x857 window with the 480:857 canvas gives a 480x857 box at x = 260.
    if (double(windowWidth) / double(windowHeight) > aspect) {
        // Too wide: full height, bars left and right.
        box.height = windowHeight;
        box.width = std::clamp(int(std::lround(windowHeight * aspect)), 1, windowWidth);
    } else {
        box.width = windowWidth;
        box.height = std::clamp(int(std::lround(windowWidth / aspect)), 1, windowHeight);
    }
    box.x = (windowWidth - box.width) / 2;
    box.y = (windowHeight - box.height) / 2;
    return box;
}

Letterbox Letterbox::toGL(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) const {
    Letterbox gl;
    if (windowWidth <= 0 || windowHeight <= 0) return gl;
    const double sx = double(drawableWidth) / double(windowWidth);
    const double sy = double(drawableHeight) / double(windowHeight);
    gl.x = int(std::lround(x * sx));
    gl.width = int(std::lround(width * sx));
    gl.height = int(std::lround(height * sy));
    // Flips y: with scale 2, a drawable height of 1200 and a box at y 50, height 400, gl.y is 1200
    // - 100 - 800 = 300.
    gl.y = drawableHeight - int(std::lround(y * sy)) - gl.height;
    return gl;
}
