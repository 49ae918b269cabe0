#include "plat/TextureAtlas.h"

#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Texture2D.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace plat {

namespace {
// The copied edge around each picture: enough for linear filtering without mipmaps.
constexpr int kBorder = 1;
} // namespace

TextureAtlas& TextureAtlas::getInstance() {
    // Never destroyed: pages may be released by other singletons during exit.
    static TextureAtlas* atlas = new TextureAtlas();
    return *atlas;
}

namespace {
// The side of the current backend's pages, 0 when it has none.
int currentPageSize() {
    const RenderBackend* backend = Renderer::getInstance().getBackend();
    return backend ? backend->texturePageSize() : 0;
}
} // namespace

bool TextureAtlas::accepts(int width, int height) const {
    const int size = currentPageSize();
    if (size <= 0 || width <= 0 || height <= 0) return false;
    // Large pictures stay alone: they would leave too little room for the small ones a page is for.
    const long long w = width + 2 * kBorder, h = height + 2 * kBorder;
    return w <= size / 4 && h <= size / 4;
}

bool TextureAtlas::acceptsLarge(int width, int height) const {
    const int size = currentPageSize();
    if (size <= 0 || width <= 0 || height <= 0) return false;
    return width + 2 * kBorder <= size / 2 && height + 2 * kBorder <= size / 2;
}

bool TextureAtlas::fit(Page& page, int width, int height, int& x, int& y) {
    // A room given back that holds the picture, the snuggest first.
    auto best = page.freeRooms.end();
    for (auto it = page.freeRooms.begin(); it != page.freeRooms.end(); ++it) {
        if (it->width < width || it->height < height) continue;
        if (best == page.freeRooms.end() || it->width * it->height < best->width * best->height) best = it;
    }
    if (best != page.freeRooms.end()) {
        x = best->x;
        y = best->y;
        page.freeRooms.erase(best);
        return true;
    }
    // Otherwise the lowest place on the skyline where it fits, leftmost among equals (bottom-left packing).
    int bestY = page.size, bestSpan = -1;
    for (size_t i = 0; i < page.skyline.size(); ++i) {
        const int left = page.skyline[i].x;
        if (left + width > page.size) break;
        int top = 0;
        for (size_t k = i; k < page.skyline.size() && page.skyline[k].x < left + width; ++k)
            top = std::max(top, page.skyline[k].y);
        if (top + height <= page.size && top < bestY) {
            bestY = top;
            bestSpan = int(i);
        }
    }
    if (bestSpan < 0) return false;
    x = page.skyline[size_t(bestSpan)].x;
    y = bestY;
    // The columns under the picture now end at its bottom edge; a span it half covers keeps the rest.
    std::vector<Span>& line = page.skyline;
    size_t k = size_t(bestSpan);
    while (k < line.size() && line[k].x + line[k].width <= x + width)
        ++k;
    if (k < line.size() && line[k].x < x + width) {
        const int cut = x + width - line[k].x;
        line[k].x += cut;
        line[k].width -= cut;
    }
    line.erase(line.begin() + bestSpan, line.begin() + long(k));
    line.insert(line.begin() + bestSpan, Span{x, y + height, width});
    return true;
}

TextureAtlas::Page* TextureAtlas::makePage(int size) {
    Renderer& renderer = Renderer::getInstance();
    RenderBackend* backend = renderer.getBackend();
    Texture2D* texture = makeAutoreleased<Texture2D>();
    if (!texture) return nullptr;
    texture->width_ = texture->height_ = size;
    texture->premultiplied_ = true;
    texture->generation_ = renderer.getBackendGeneration();
    texture->name_ = backend->createTexture(size, size, nullptr);
    texture->isPage_ = true;
    pages_.push_back(Page{texture, size, texture->generation_, {Span{0, 0, size}}, {}, 0});
    Page* page = &pages_.back();
    plat::log("TextureAtlas: page %d made (%d x %d texels)", int(pages_.size()), size, size);
    // The white block for untextured draws, a picture of one texel with its border.
    int x = 0, y = 0;
    fit(*page, 1 + 2 * kBorder, 1 + 2 * kBorder, x, y);
    const uint8_t white[4] = {255, 255, 255, 255};
    upload(Slot{texture, x + kBorder, y + kBorder, 1, 1}, white);
    return page;
}

bool TextureAtlas::place(int width, int height, const uint8_t* rgba, Slot& slot) {
    return accepts(width, height) && placeOnPage(width, height, rgba, slot, true);
}

bool TextureAtlas::placeLarge(int width, int height, const uint8_t* rgba, Slot& slot) {
    // A page made for one large picture would merge nothing: it only takes room that pages have.
    return acceptsLarge(width, height) && placeOnPage(width, height, rgba, slot, false);
}

bool TextureAtlas::placeOnPage(int width, int height, const uint8_t* rgba, Slot& slot, bool mayMakePage) {
    Renderer& renderer = Renderer::getInstance();
    const int size = renderer.getBackend()->texturePageSize();
    const int w = width + 2 * kBorder, h = height + 2 * kBorder;
    int x = 0, y = 0;
    Page* chosen = nullptr;
    for (Page& page : pages_) {
        if (page.generation != renderer.getBackendGeneration() || page.size != size) continue;
        // A large picture leaves a quarter of the page to the small ones still to come, which pages are for.
        const int64_t area = int64_t(size) * size;
        if (!mayMakePage && (page.usedArea + int64_t(w) * h) * 4 > area * 3) continue;
        if (fit(page, w, h, x, y)) {
            page.usedArea += int64_t(w) * h;
            chosen = &page;
            break;
        }
    }
    if (!chosen) {
        if (!mayMakePage) return false;
        chosen = makePage(size);
        if (!chosen || !fit(*chosen, w, h, x, y)) return false;
        chosen->usedArea += int64_t(w) * h;
    }
    slot = Slot{chosen->texture, x + kBorder, y + kBorder, width, height};
    if (rgba) upload(slot, rgba);
    return true;
}

void TextureAtlas::request(Texture2D* picture) {
    if (std::find(requests_.begin(), requests_.end(), picture) == requests_.end())
        requests_.push_back(picture);
}

void TextureAtlas::forgetRequest(Texture2D* picture) {
    requests_.erase(std::remove(requests_.begin(), requests_.end(), picture), requests_.end());
}

void TextureAtlas::placeRequested() {
    if (requests_.empty()) return;
    std::vector<Texture2D*> pending;
    pending.swap(requests_);
    // Smallest first: the room a page has left goes to as many pictures as it holds.
    std::stable_sort(pending.begin(), pending.end(), [](const Texture2D* a, const Texture2D* b) {
        return int64_t(a->width_) * a->height_ < int64_t(b->width_) * b->height_;
    });
    for (Texture2D* picture : pending)
        picture->joinPage();
}

void TextureAtlas::write(const Slot& slot, const uint8_t* rgba) {
    if (slot.page && rgba) upload(slot, rgba);
}

void TextureAtlas::upload(const Slot& slot, const uint8_t* rgba) {
    // The picture with its edge texels copied outwards, as clamping to the edge would sample them.
    const int w = slot.width + 2 * kBorder, h = slot.height + 2 * kBorder;
    padded_.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - kBorder, 0, slot.height - 1);
        const uint8_t* source = rgba + size_t(sy) * size_t(slot.width) * 4;
        uint8_t* row = padded_.data() + size_t(y) * size_t(w) * 4;
        for (int b = 0; b < kBorder; ++b) {
            std::memcpy(row + size_t(b) * 4, source, 4);
            std::memcpy(row + size_t(kBorder + slot.width + b) * 4, source + size_t(slot.width - 1) * 4, 4);
        }
        std::memcpy(row + size_t(kBorder) * 4, source, size_t(slot.width) * 4);
    }
    RenderBackend* backend = Renderer::getInstance().getBackend();
    if (backend && slot.page->generation_ == Renderer::getInstance().getBackendGeneration())
        backend->updateTextureRegion(slot.page->name_, slot.x - kBorder, slot.y - kBorder, w, h,
                                     padded_.data());
}

void TextureAtlas::release(const Slot& slot) {
    for (Page& page : pages_) {
        if (page.texture != slot.page) continue;
        page.freeRooms.push_back(
            Room{slot.x - kBorder, slot.y - kBorder, slot.width + 2 * kBorder, slot.height + 2 * kBorder});
        page.usedArea -= int64_t(slot.width + 2 * kBorder) * (slot.height + 2 * kBorder);
        return;
    }
}

Vec2 TextureAtlas::whiteTexel(const Texture2D& page) {
    // The centre texel of the white block, which sits first on every page.
    const float at = (float(kBorder) + 0.5f) / float(page.getPixelsWide());
    return Vec2(at, at);
}

void TextureAtlas::forgetPage(Texture2D* page) {
    pages_.erase(
        std::remove_if(pages_.begin(), pages_.end(), [page](const Page& p) { return p.texture == page; }),
        pages_.end());
}

} // namespace plat
