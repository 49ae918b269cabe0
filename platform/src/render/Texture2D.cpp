#include "plat/Texture2D.h"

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

} // namespace plat
