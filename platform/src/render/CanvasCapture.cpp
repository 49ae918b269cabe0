// Canvas read-back to a PNG file, for screenshots.
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <algorithm>

namespace plat {

namespace {

// Box-filters RGBA pixels to another size: each output pixel averages the source pixels it covers (at least
// the one under its centre).
std::vector<uint8_t> resample(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh) {
    std::vector<uint8_t> out(size_t(dw) * size_t(dh) * 4);
    for (int y = 0; y < dh; ++y) {
        const int y0 = std::min(sh - 1, y * sh / dh), y1 = std::max(y0 + 1, (y + 1) * sh / dh);
        for (int x = 0; x < dw; ++x) {
            const int x0 = std::min(sw - 1, x * sw / dw), x1 = std::max(x0 + 1, (x + 1) * sw / dw);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const uint8_t* p = &src[(size_t(sy) * size_t(sw) + size_t(sx)) * 4];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
                }
            }
            const unsigned count = unsigned((y1 - y0) * (x1 - x0));
            uint8_t* q = &out[(size_t(y) * size_t(dw) + size_t(x)) * 4];
            for (int c = 0; c < 4; ++c)
                q[c] = uint8_t((sum[c] + count / 2) / count);
        }
    }
    return out;
}

} // namespace

bool saveCanvasPng(const std::string& path) {
    Renderer& renderer = Renderer::getInstance();
    RenderBackend* backend = renderer.getBackend();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!backend || !backend->readPixels(width, height, rgba)) {
        plat::log("saveCanvasPng: the renderer has no pixels to write to %s", path.c_str());
        return false;
    }
    const int canvasWidth = renderer.getCanvasWidth(), canvasHeight = renderer.getCanvasHeight();
    if (canvasWidth > 0 && canvasHeight > 0 && (width != canvasWidth || height != canvasHeight)) {
        rgba = resample(rgba, width, height, canvasWidth, canvasHeight);
        width = canvasWidth;
        height = canvasHeight;
    }
    // The screen shows the canvas opaque whatever alpha the framebuffer kept, so the picture is opaque too.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return writePng(path, width, height, rgba.data());
}

} // namespace plat
