#include "plat/Texture2D.h"

#include "plat/Log.h"
#include "plat/ReloadRegistry.h"
#include "plat/Renderer.h"

#include <algorithm>
#include <chrono>

namespace plat {

namespace {
// Deferred textures in the order they were made; main thread only.
std::vector<Texture2D*>& deferredTextures() {
    static std::vector<Texture2D*>* list = new std::vector<Texture2D*>();
    return *list;
}

void forgetDeferred(Texture2D* texture) {
    std::vector<Texture2D*>& list = deferredTextures();
    const auto it = std::find(list.begin(), list.end(), texture);
    if (it != list.end()) list.erase(it);
}
} // namespace

Texture2D* Texture2D::createDeferred(int width, int height, ImageLoader::Ticket ticket, bool premultiplied,
                                     const std::string& name) {
    return makeAutoreleased<Texture2D>(width, height, std::move(ticket), premultiplied, name);
}

bool Texture2D::init(int width, int height, ImageLoader::Ticket ticket, bool premultiplied,
                     const std::string& name) {
    if (width <= 0 || height <= 0 || !ticket) return false;
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    ticket_ = std::move(ticket);
    deferredName_ = name;
    deferredTextures().push_back(this);
    return true;
}

void Texture2D::load() {
    if (!ticket_) return;
    const ImageLoader::Ticket ticket = std::move(ticket_);
    forgetDeferred(this);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!ImageLoader::getInstance().take(ticket, width, height, rgba, error)) {
        plat::log("Texture2D ~~ cannot decode (%s): %s", deferredName_.c_str(), error.c_str());
        // Transparent at the size the header gave, so what samples it draws nothing rather than a blot.
        width = width_;
        height = height_;
        rgba.assign(size_t(width) * size_t(height) * 4, 0);
    }
    upload(width, height, rgba.data());
}

int Texture2D::uploadDecoded(double budgetMs) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int uploaded = 0;
    std::vector<Texture2D*>& list = deferredTextures();
    for (size_t i = 0; i < list.size();) {
        if (uploaded > 0 &&
            std::chrono::duration<double, std::milli>(Clock::now() - start).count() >= budgetMs)
            break;
        Texture2D* texture = list[i];
        if (!ImageLoader::isDone(texture->ticket_)) {
            ++i;
            continue;
        }
        texture->load(); // takes it out of the list
        ++uploaded;
    }
    return uploaded;
}

size_t Texture2D::deferredCount() {
    return deferredTextures().size();
}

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
    if (ticket_) forgetDeferred(this);
    ReloadRegistry::getInstance().removeTexture(this);
    Renderer& renderer = Renderer::getInstance();
    if (name_ && renderer.getBackend() && generation_ == renderer.getBackendGeneration()) {
        renderer.getBackend()->deleteTexture(name_);
    }
}

uint32_t Texture2D::getName() const {
    // Loading fills in the pixels that the handle stands for; the texture is the same to its users.
    if (ticket_) const_cast<Texture2D*>(this)->load();
    return generation_ == Renderer::getInstance().getBackendGeneration() ? name_ : 0;
}

void Texture2D::upload(int width, int height, const uint8_t* rgba) {
    width_ = width;
    height_ = height;
    opaque_ = rgba != nullptr;
    for (size_t i = 3; opaque_ && i < size_t(width) * size_t(height) * 4; i += 4)
        opaque_ = rgba[i] == 255;
    // A new store starts with the backend's default filter.
    appliedFilter_ = 0;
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
