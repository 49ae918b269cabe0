#include "plat/Texture2D.h"

#include "plat/Log.h"
#include "plat/ReloadRegistry.h"
#include "plat/Renderer.h"

namespace plat {

Texture2D* Texture2D::createWithRGBA(int width, int height, const uint8_t* rgba, bool premultiplied) {
    return makeAutoreleased<Texture2D>(width, height, rgba, premultiplied);
}

bool Texture2D::init(int width, int height, const uint8_t* rgba, bool premultiplied) {
    if (width <= 0 || height <= 0) return false;
    premultiplied_ = premultiplied;
    upload(width, height, rgba);
    return true;
}

Texture2D::~Texture2D() {
    ReloadRegistry::getInstance().removeTexture(this);
    Renderer& renderer = Renderer::getInstance();
    if (name_ && renderer.getBackend() && generation_ == renderer.getBackendGeneration()) {
        renderer.getBackend()->deleteTexture(name_);
    }
}

uint32_t Texture2D::getName() const {
    return generation_ == Renderer::getInstance().getBackendGeneration() ? name_ : 0;
}

void Texture2D::upload(int width, int height, const uint8_t* rgba) {
    width_ = width;
    height_ = height;
    Renderer& renderer = Renderer::getInstance();
    RenderBackend* backend = renderer.getBackend();
    if (generation_ != renderer.getBackendGeneration()) name_ = 0;
    generation_ = renderer.getBackendGeneration();
    if (!backend || !rgba) return;
    if (name_) {
        backend->updateTexture(name_, width, height, rgba);
    } else {
        name_ = backend->createTexture(width, height, rgba);
    }
}

bool textureSizeFits(const std::string& name, int width, int height) {
    const RenderBackend* backend = Renderer::getInstance().getBackend();
    const int limit = backend ? backend->maxTextureSize() : 0;
    if (limit <= 0 || (width <= limit && height <= limit)) return true;
    plat::log("Texture2D ~~ picture (%s) is %dx%d, more than the %d pixels a side this renderer can hold: it "
              "cannot be drawn !!!",
              name.c_str(), width, height, limit);
    return false;
}

} // namespace plat
