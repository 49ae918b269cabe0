#pragma once
// Writes the drawn canvas as a 480 x 857 PNG whatever the window's size.

#include <cstdint>
#include <string>
#include <vector>

class CanvasShot {
  public:
    // Reads the canvas back from the renderer, scales it to the canvas size when the window differs,
    // and writes the PNG; false and a log line on failure.
    static bool save(const std::string& path, int canvasWidth = 480, int canvasHeight = 857);
    // Bilinear resampling of RGBA8 pixels (rows top to bottom).
    static std::vector<uint8_t> resample(const std::vector<uint8_t>& rgba, int width, int height, int toWidth,
                                         int toHeight);
};
