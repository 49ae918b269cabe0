#include "plat/Texture2D.h"

#include "plat/FileUtils.h"
#include "plat/LateFiles.h"
#include "plat/Log.h"
#include "plat/ReloadRegistry.h"
#include "plat/Renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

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
    shareable_ = true;
    ticket_ = std::move(ticket);
    deferredName_ = name;
    // The room is taken now, in the order the content makes its pictures, so that where each lands (and so
    // each texel it draws) does not depend on when it is first drawn.
    Renderer& renderer = Renderer::getInstance();
    if (renderer.getBackend() && TextureAtlas::getInstance().place(width, height, nullptr, slot_)) {
        page_ = RefPtr<Texture2D>(slot_.page);
    }
    deferredTextures().push_back(this);
    return true;
}

void Texture2D::load() {
    if (!ticket_) return;
    if (ImageLoader::isWaiting(ticket_)) {
        // Its late file is not there yet: it draws as a clear pixel, and the host may hold the game for it.
        LateFiles::getInstance().want(deferredName_);
        Renderer& renderer = Renderer::getInstance();
        if ((!name_ || generation_ != renderer.getBackendGeneration()) && renderer.getBackend()) {
            static const uint8_t clear[4] = {0, 0, 0, 0};
            name_ = renderer.getBackend()->createTexture(1, 1, clear);
            generation_ = renderer.getBackendGeneration();
        }
        return;
    }
    const ImageLoader::Ticket ticket = std::move(ticket_);
    forgetDeferred(this);
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string error;
    if (!ImageLoader::getInstance().take(ticket, width, height, rgba, error)) {
        // A late picture that never came was logged when it was given up.
        if (!error.empty())
            plat::log("Texture2D ~~ cannot decode (%s): %s", deferredName_.c_str(), error.c_str());
        // Transparent at the size the header gave, so what samples it draws nothing rather than a blot.
        width = width_;
        height = height_;
        rgba.assign(size_t(width) * size_t(height) * 4, 0);
    }
    upload(width, height, rgba.data());
}

namespace {
// Runs kept per row; a row with more keeps its first ones, and rectangles over the rest count as blended.
constexpr int kMaxRunsPerRow = 8;
} // namespace

void Texture2D::findOpaqueRuns(const uint8_t* rgba) {
    rowRuns_.clear();
    opaqueRuns_.clear();
    if (!rgba || width_ > 65535) return;
    rowRuns_.reserve(size_t(height_) + 1);
    for (int y = 0; y < height_; ++y) {
        rowRuns_.push_back(uint32_t(opaqueRuns_.size()));
        const uint8_t* row = rgba + size_t(y) * size_t(width_) * 4;
        int runs = 0;
        for (int x = 0; x < width_ && runs < kMaxRunsPerRow;) {
            if (row[size_t(x) * 4 + 3] != 255) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < width_ && row[size_t(x) * 4 + 3] == 255)
                ++x;
            opaqueRuns_.push_back(uint16_t(start));
            opaqueRuns_.push_back(uint16_t(x));
            ++runs;
        }
    }
    rowRuns_.push_back(uint32_t(opaqueRuns_.size()));
}

bool Texture2D::isOpaqueIn(const Rect& texels) const {
    if (rowRuns_.empty()) return false;
    const int x0 = int(std::floor(texels.getMinX())), x1 = int(std::ceil(texels.getMaxX()));
    const int y0 = int(std::floor(texels.getMinY())), y1 = int(std::ceil(texels.getMaxY()));
    if (x0 < 0 || y0 < 0 || x1 > width_ || y1 > height_ || x0 >= x1 || y0 >= y1) return false;
    for (int y = y0; y < y1; ++y) {
        bool covered = false;
        for (uint32_t i = rowRuns_[size_t(y)]; i < rowRuns_[size_t(y) + 1] && !covered; i += 2)
            covered = opaqueRuns_[i] <= x0 && opaqueRuns_[i + 1] >= x1;
        if (!covered) return false;
    }
    return true;
}

void Texture2D::expedite() const {
    if (ticket_) ImageLoader::getInstance().expedite(ticket_);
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
    return makeAutoreleased<Texture2D>(width, height, rgba, premultiplied, false);
}

Texture2D* Texture2D::createShared(int width, int height, const uint8_t* rgba, bool premultiplied) {
    return makeAutoreleased<Texture2D>(width, height, rgba, premultiplied, true);
}

bool Texture2D::init(int width, int height, const uint8_t* rgba, bool premultiplied, bool shareable) {
    if (width <= 0 || height <= 0) return false;
    premultiplied_ = premultiplied;
    shareable_ = shareable;
    upload(width, height, rgba);
    return true;
}

Texture2D::~Texture2D() {
    if (ticket_) forgetDeferred(this);
    if (page_) TextureAtlas::getInstance().release(slot_);
    if (isPage_) TextureAtlas::getInstance().forgetPage(this);
    TextureAtlas::getInstance().forgetRequest(this);
    ReloadRegistry::getInstance().removeTexture(this);
    Renderer& renderer = Renderer::getInstance();
    if (name_ && renderer.getBackend() && generation_ == renderer.getBackendGeneration()) {
        renderer.getBackend()->deleteTexture(name_);
    }
}

uint32_t Texture2D::getName() const {
    // Loading fills in the pixels that the handle stands for; the texture is the same to its users.
    if (ticket_) const_cast<Texture2D*>(this)->load();
    if (page_ && !ticket_) return page_->getName();
    return generation_ == Renderer::getInstance().getBackendGeneration() ? name_ : 0;
}

Texture2D* Texture2D::resolveForDraw(Vec2& origin, Vec2& scale) {
    if (ticket_) load();
    // A picture still waiting for its late file draws its clear stand-in, not its room on the page.
    if (!page_ || ticket_) {
        origin = Vec2(0, 0);
        scale = Vec2(1, 1);
        return this;
    }
    const float size = float(page_->width_);
    origin = Vec2(float(slot_.x) / size, float(slot_.y) / size);
    scale = Vec2(float(slot_.width) / size, float(slot_.height) / size);
    return page_.get();
}

void Texture2D::forgetHandle() {
    name_ = 0;
    if (page_) TextureAtlas::getInstance().release(slot_);
    page_.reset();
    slot_ = TextureAtlas::Slot();
}

void Texture2D::upload(int width, int height, const uint8_t* rgba) {
    Renderer& renderer = Renderer::getInstance();
    TextureAtlas& atlas = TextureAtlas::getInstance();
    // A packed picture of the same size is rewritten in its slot; at another size it finds a new one.
    if (page_ && !nearest_ && page_->generation_ == renderer.getBackendGeneration() && rgba &&
        width == width_ && height == height_) {
        findOpaqueRuns(rgba);
        atlas.write(slot_, rgba);
        return;
    }
    if (page_) forgetHandle();
    width_ = width;
    height_ = height;
    findOpaqueRuns(rgba);
    RenderBackend* backend = renderer.getBackend();
    if (generation_ != renderer.getBackendGeneration()) name_ = 0;
    generation_ = renderer.getBackendGeneration();
    if (!backend || !rgba) return;
    // A large picture that was given a page asks again when its pixels come anew (a recreated GL context).
    if (shareable_ && !nearest_ && !name_ &&
        (atlas.place(width, height, rgba, slot_) ||
         (wantsPage_ && atlas.placeLarge(width, height, rgba, slot_)))) {
        page_ = RefPtr<Texture2D>(slot_.page);
        return;
    }
    if (name_) {
        backend->updateTexture(name_, width, height, rgba);
    } else {
        name_ = backend->createTexture(width, height, rgba);
        if (nearest_) backend->setTextureFilter(name_, true);
    }
}

void Texture2D::setNearestFiltering(bool nearest) {
    if (nearest == nearest_) return;
    nearest_ = nearest;
    Renderer& renderer = Renderer::getInstance();
    if (nearest && page_) leavePage();
    if (!name_ || !renderer.getBackend() || generation_ != renderer.getBackendGeneration()) return;
    // What was submitted before the switch is drawn as it was asked for.
    renderer.flush();
    renderer.getBackend()->setTextureFilter(name_, nearest);
}

void Texture2D::preferPage() {
    if (page_ || isPage_ || nearest_ || !shareable_) return;
    if (TextureAtlas::getInstance().acceptsLarge(width_, height_)) TextureAtlas::getInstance().request(this);
}

void Texture2D::joinPage() {
    Renderer& renderer = Renderer::getInstance();
    TextureAtlas& atlas = TextureAtlas::getInstance();
    if (page_ || isPage_ || nearest_ || !shareable_ || !renderer.getBackend()) return;
    if (ticket_) {
        // Still being decoded: the room is taken now, and the pixels go there when they come.
        if (atlas.placeLarge(width_, height_, nullptr, slot_)) page_ = RefPtr<Texture2D>(slot_.page);
        wantsPage_ = bool(page_);
        return;
    }
    if (generation_ != renderer.getBackendGeneration()) return;
    // Already uploaded alone: the room is found first, then filled with the pixels read again from the
    // picture's file.
    const std::string* source = ReloadRegistry::getInstance().getSourcePath(this);
    if (!source || !atlas.placeLarge(width_, height_, nullptr, slot_)) return;
    std::vector<uint8_t> bytes, rgba;
    int width = 0, height = 0;
    if (!FileUtils::getInstance().readFile(*source, bytes) ||
        !decodeImage(bytes.data(), bytes.size(), width, height, rgba) || width != width_ ||
        height != height_) {
        atlas.release(slot_);
        slot_ = TextureAtlas::Slot();
        return;
    }
    if (premultiplied_) premultiplyAlpha(rgba);
    // Draws submitted so far sample the texture they were given.
    renderer.flush();
    atlas.write(slot_, rgba.data());
    if (name_) renderer.getBackend()->deleteTexture(name_);
    name_ = 0;
    page_ = RefPtr<Texture2D>(slot_.page);
    wantsPage_ = true;
}

void Texture2D::leavePage() {
    // Draws submitted so far sample the page as they were asked to.
    Renderer::getInstance().flush();
    // Still being decoded: the pixels go into a texture of its own when they come.
    if (ticket_) {
        forgetHandle();
        return;
    }
    // The page keeps no copy of the pixels apart from its texels, so they are read again from the picture's
    // file.
    const std::string* source = ReloadRegistry::getInstance().getSourcePath(this);
    std::vector<uint8_t> bytes, rgba;
    int width = 0, height = 0;
    if (!source || !FileUtils::getInstance().readFile(*source, bytes) ||
        !decodeImage(bytes.data(), bytes.size(), width, height, rgba)) {
        plat::log("Texture2D ~~ a packed picture without a readable file stays sampled linearly");
        nearest_ = false;
        return;
    }
    if (premultiplied_) premultiplyAlpha(rgba);
    forgetHandle();
    upload(width, height, rgba.data());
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
