/*
 * Turns what the renderer last drew into a PNG of a fixed size. The pixels are read back from the
 * render backend, resampled if the window's size differs from the canvas, made opaque and handed
 * to the PNG writer. The resampling needs no renderer and can be used by itself.
 */
#include "CanvasShot.h"

#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <algorithm>
#include <cmath>

std::vector<uint8_t> CanvasShot::resample(const std::vector<uint8_t>& rgba, int width, int height,
                                          int toWidth, int toHeight) {
    std::vector<uint8_t> out(size_t(toWidth) * size_t(toHeight) * 4);
    // Bad sizes or too few pixels give a zeroed buffer of the target size, so the caller can still
    // index it.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) return out;
    const auto texel = [&](int x, int y, int c) { return float(rgba[(size_t(y) * width + x) * 4 + c]); };
    for (int y = 0; y < toHeight; ++y) {
        // Sample at pixel centres so a same-size copy is exact.
        const float sy =
            std::clamp((y + 0.5f) * float(height) / float(toHeight) - 0.5f, 0.0f, float(height - 1));
        // Shrinking 4 rows to 2 puts row 0 at 0.5, an even mix of source rows 0 and 1. On the last
        // row y1 stays equal to y0, so nothing past the image is read.
        const int y0 = int(sy), y1 = std::min(y0 + 1, height - 1);
        const float fy = sy - float(y0);
        for (int x = 0; x < toWidth; ++x) {
            const float sx =
                std::clamp((x + 0.5f) * float(width) / float(toWidth) - 0.5f, 0.0f, float(width - 1));
            const int x0 = int(sx), x1 = std::min(x0 + 1, width - 1);
            const float fx = sx - float(x0);
            for (int c = 0; c < 4; ++c) {
                const float top = texel(x0, y0, c) * (1 - fx) + texel(x1, y0, c) * fx;
                const float bottom = texel(x0, y1, c) * (1 - fx) + texel(x1, y1, c) * fx;
                // A weighted mean of bytes stays within 0 to 255, so the rounded value fits the
                // cast.
                out[(size_t(y) * toWidth + x) * 4 + c] = uint8_t(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    }
    return out;
}

bool CanvasShot::save(const std::string& path, int canvasWidth, int canvasHeight) {
    plat::RenderBackend* backend = plat::Renderer::getInstance().getBackend();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!backend || !backend->readPixels(width, height, rgba)) {
        plat::log("CanvasShot ~~ the renderer has no pixels to write to %s", path.c_str());
        return false;
    }
    if (width != canvasWidth || height != canvasHeight)
        rgba = resample(rgba, width, height, canvasWidth, canvasHeight);
    // The canvas is opaque; GL may leave odd alpha behind blended draws.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return plat::writePng(path, canvasWidth, canvasHeight, rgba.data());
}
