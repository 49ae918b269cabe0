// Canvas read-back to a PNG file, for screenshots.
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

namespace plat {

bool saveCanvasPng(const std::string& path) {
    RenderBackend* backend = Renderer::getInstance().getBackend();
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    if (!backend || !backend->readPixels(width, height, rgba)) {
        plat::log("saveCanvasPng: the renderer has no pixels to write to %s", path.c_str());
        return false;
    }
    return writePng(path, width, height, rgba.data());
}

} // namespace plat
