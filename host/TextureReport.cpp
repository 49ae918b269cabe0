/*
 * Measures textured triangles on their way to the wrapped backend. drawTriangles finds the
 * texture's entry, raises its largest scale and count, then forwards the draw; entries build up
 * over the run, while the pointer lookup beside them lasts one frame. beginFrame must therefore
 * come before each frame's draws. format sorts the entries and adds the cached textures that have
 * none. The forwarding switch covers the three frame calls; texture calls and queries reach the
 * inner backend regardless, and without one the queries return 0 or false.
 */
#include "TextureReport.h"

#include "plat/Texture2D.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The largest stretch (canvas units per texel) of the map from a triangle's texels to its canvas corners;
// 0 for a triangle whose texels have no area.
float largestStretch(const plat::Vertex* v, float width, float height) {
    // Edges in texels: u and v are fractions of the texture, so they are scaled by its size.
    const float e1x = (v[1].u - v[0].u) * width, e1y = (v[1].v - v[0].v) * height;
    const float e2x = (v[2].u - v[0].u) * width, e2y = (v[2].v - v[0].v) * height;
    const float det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-6f) return 0;
    const float f1x = v[1].x - v[0].x, f1y = v[1].y - v[0].y;
    const float f2x = v[2].x - v[0].x, f2y = v[2].y - v[0].y;
    // M = F E^-1: canvas edges over texel edges.
    const float a = (f1x * e2y - f2x * e1y) / det, c = (f2x * e1x - f1x * e2x) / det;
    const float b = (f1y * e2y - f2y * e1y) / det, d = (f2y * e1x - f1y * e2x) / det;
    // The larger singular value of [a c; b d].
    const float frobenius = a * a + b * b + c * c + d * d, area = a * d - b * c;
    // Rounding can push the difference just below zero when both stretches are equal, so it is
    // held at 0. Example: a 100x100 texture drawn 50x25 has frobenius 0.3125 and area 0.125, so
    // root is 0.1875 and the result sqrt(0.25) = 0.5, the larger of 0.5 and 0.25.
    const float root = std::sqrt(std::max(0.0f, frobenius * frobenius - 4 * area * area));
    return std::sqrt((frobenius + root) / 2);
}

std::string cacheKeyOf(const plat::Texture2D* texture) {
    // Walks the cache comparing addresses; entryFor's frame lookup keeps this to one walk per
    // texture and frame.
    for (const auto& [key, cached] : plat::TextureCache::getInstance().textures())
        if (cached.get() == texture) return key;
    return {};
}

} // namespace

TextureReport::TextureReport(std::unique_ptr<plat::RenderBackend> inner) : inner_(std::move(inner)) {}

TextureReport::Entry& TextureReport::entryFor(const plat::Texture2D* texture) {
    if (const auto found = frameEntries_.find(texture); found != frameEntries_.end()) return *found->second;
    const int width = texture->getPixelsWide(), height = texture->getPixelsHigh();
    std::string name = cacheKeyOf(texture);
    if (name.empty()) name = "(not cached " + std::to_string(width) + "x" + std::to_string(height) + ")";
    // Uncached textures of one size share a name and so one entry. unordered_map elements stay in
    // place when the table grows, so the pointer kept in frameEntries_ remains valid.
    Entry& entry = entries_[name];
    entry.name = name;
    entry.width = width;
    entry.height = height;
    frameEntries_[texture] = &entry;
    return entry;
}

void TextureReport::beginFrame(int canvasWidth, int canvasHeight) {
    frameEntries_.clear();
    if (inner_ && forwarding_) inner_->beginFrame(canvasWidth, canvasHeight);
}

void TextureReport::drawTriangles(const plat::DrawState& state, const plat::Rect* scissor,
                                  const plat::Vertex* vertices, int count) {
    if (const plat::Texture2D* texture = state.texture) {
        Entry& entry = entryFor(texture);
        const float width = float(entry.width), height = float(entry.height);
        // Three vertices make a triangle; leftovers are not measured. A triangle without texel
        // area leaves the scale alone but is still counted.
        for (int i = 0; i + 2 < count; i += 3) {
            entry.largestScale = std::max(entry.largestScale, largestStretch(vertices + i, width, height));
            ++entry.triangles;
        }
    }
    if (inner_ && forwarding_) inner_->drawTriangles(state, scissor, vertices, count);
}

void TextureReport::endFrame() {
    if (inner_ && forwarding_) inner_->endFrame();
}

uint32_t TextureReport::createTexture(int width, int height, const uint8_t* rgba) {
    return inner_ ? inner_->createTexture(width, height, rgba) : 0;
}

void TextureReport::updateTexture(uint32_t name, int width, int height, const uint8_t* rgba) {
    if (inner_) inner_->updateTexture(name, width, height, rgba);
}

void TextureReport::deleteTexture(uint32_t name) {
    if (inner_) inner_->deleteTexture(name);
}

void TextureReport::setTextureFilter(uint32_t name, bool nearest) {
    if (inner_) inner_->setTextureFilter(name, nearest);
}

bool TextureReport::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    return inner_ && inner_->readPixels(width, height, rgba);
}

bool TextureReport::hasGLContext() const {
    return inner_ && inner_->hasGLContext();
}

int TextureReport::maxTextureSize() const {
    return inner_ ? inner_->maxTextureSize() : 0;
}

std::vector<TextureReport::Entry> TextureReport::entries() const {
    std::vector<Entry> list;
    list.reserve(entries_.size());
    for (const auto& [name, entry] : entries_)
        list.push_back(entry);
    // Equal scales fall back to the name, since the map's own order is not fixed.
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
        return a.largestScale != b.largestScale ? a.largestScale < b.largestScale : a.name < b.name;
    });
    return list;
}

std::string TextureReport::format() const {
    std::string out;
    char line[512];
    int underHalf = 0;
    for (const Entry& e : entries()) {
        const bool under = e.largestScale < kHalf;
        underHalf += under;
        std::snprintf(line, sizeof line, "texture: %s %dx%d largest_scale=%.3f triangles=%lld%s\n",
                      e.name.c_str(), e.width, e.height, e.largestScale, e.triangles,
                      under ? " under_half" : "");
        out += line;
    }
    std::vector<std::string> notDrawn;
    long long notDrawnBytes = 0;
    for (const auto& [key, texture] : plat::TextureCache::getInstance().textures()) {
        // Cached textures are entered under their cache key, so a key without an entry was not
        // drawn under that name.
        if (entries_.count(key) || !texture) continue;
        std::snprintf(line, sizeof line, "texture: %s %dx%d not_drawn\n", key.c_str(),
                      texture->getPixelsWide(), texture->getPixelsHigh());
        notDrawn.push_back(line);
        // Four bytes per pixel, in long long so that large textures don't overflow int: 1024x512
        // adds 2097152 bytes, 2048 in the kB total.
        notDrawnBytes += 4LL * texture->getPixelsWide() * texture->getPixelsHigh();
    }
    std::sort(notDrawn.begin(), notDrawn.end());
    for (const std::string& text : notDrawn)
        out += text;
    std::snprintf(line, sizeof line, "textures: drawn=%zu under_half=%d not_drawn=%zu not_drawn_kb=%lld\n",
                  entries_.size(), underHalf, notDrawn.size(), notDrawnBytes / 1024);
    out += line;
    return out;
}
