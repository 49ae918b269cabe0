/*
 * Gathers triangles into one batch on the CPU and hands it to the backend when the draw state or
 * the scissor changes, or at the end of the frame. A submit asks reserve for room at the batch's
 * end, which may first flush or adapt what is there, then writes its vertices already transformed
 * to canvas space. Where the backend can align the scissor, upright quads are cut to it
 * afterwards, so they can share a batch with unscissored draws. The texture map from reserve must
 * be applied to the coordinates, since a packed picture occupies just part of its page.
 */
#include "plat/Renderer.h"

#include "plat/ShaderCache.h"
#include "plat/Texture2D.h"
#include "plat/TextureAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

// Adding a half before the cast truncates gives the nearest step: 0.5 becomes 128.0 and so 128.
// The clamp comes before the cast, because converting a float outside the byte's range is
// undefined; 1.0 gives 255.5, held at 255.
uint8_t toByte(float channel) {
    const float scaled = channel * 255.0f + 0.5f;
    return uint8_t(std::clamp(scaled, 0.0f, 255.0f));
}

// The stride counts bytes, not elements, so attributes may lie interleaved in one array.
template <class T> const T* advance(const T* base, int index, int strideBytes) {
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(base) +
                                      size_t(index) * size_t(strideBytes));
}

// Two triangles over an upright rectangle as nodes submit them (BL, BR, TL, TL, BR, TR), of one colour,
// with texture coordinates that change along its sides only as a rectangle's do.
bool isUprightQuad(const Vertex* q) {
    if (std::memcmp(&q[3], &q[2], sizeof(Vertex)) != 0 || std::memcmp(&q[4], &q[1], sizeof(Vertex)) != 0)
        return false;
    // Exact comparisons on transformed corners: a quad that is even slightly rotated fails, while
    // a mirrored one passes, as left and right are not told apart.
    if (q[0].y != q[1].y || q[0].x != q[2].x || q[5].x != q[1].x || q[5].y != q[2].y) return false;
    // clipToScissor divides by both sides, so neither may be zero.
    if (q[0].x == q[1].x || q[0].y == q[2].y) return false;
    if (!(q[0].color == q[1].color) || !(q[0].color == q[2].color) || !(q[0].color == q[5].color))
        return false;
    return std::fabs(q[5].u - (q[1].u + q[2].u - q[0].u)) <= 1e-6f &&
           std::fabs(q[5].v - (q[1].v + q[2].v - q[0].v)) <= 1e-6f;
}

} // namespace

Renderer& Renderer::getInstance() {
    // Never destroyed: textures and programs held by other singletons may be released during exit.
    static Renderer* instance = new Renderer();
    return *instance;
}

Renderer::Renderer() {
    batch_.reserve(4096);
    scissors_.reserve(8);
}

Renderer::~Renderer() = default;

// Vertices still waiting are dropped, not drawn. The new backend is in place before the built-in
// programs are loaded; null is accepted and leaves the renderer without output.
void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    batch_.clear();
    backend_ = std::move(backend);
    ++generation_;
    if (backend_) ShaderCache::getInstance().loadBuiltinPrograms();
}

void Renderer::beginFrame(int canvasWidth, int canvasHeight) {
    // Pictures that asked for a page during the frame's loading take their room before anything draws them.
    TextureAtlas::getInstance().placeRequested();
    batch_.clear();
    scissors_.clear();
    current_ = RenderStats();
    canvasWidth_ = canvasWidth;
    canvasHeight_ = canvasHeight;
    if (backend_) backend_->beginFrame(canvasWidth, canvasHeight);
}

// The flush comes first, so the last batch reaches the backend before its endFrame and is counted
// in the statistics kept in last_.
void Renderer::endFrame() {
    flush();
    if (backend_) backend_->endFrame();
    last_ = current_;
    current_ = RenderStats();
}

// Without a backend the batch is still counted and emptied, so it cannot grow from one submit to
// the next flush without end.
void Renderer::flush() {
    if (batch_.empty()) return;
    if (backend_) {
        backend_->drawTriangles(batchState_, batchHasScissor_ ? &batchScissor_ : nullptr, batch_.data(),
                                int(batch_.size()));
    }
    ++current_.glDraws;
    batch_.clear();
}

// Makes room for `count` vertices in a batch that fits the requested state, flushing the old one
// if it cannot be joined. The pointer returned goes into batch_ and is good until that vector next
// changes size. With `clipping` the scissor is left out of the batch's state, because the caller
// cuts the vertices itself.
Vertex* Renderer::reserve(const DrawState& requested, int count, TexMap& map, bool clipping) {
    DrawState state = requested;
    // Null stands for the built-in program, so naming it outright does not split a batch.
    if (state.program == ShaderCache::getInstance().getBuiltinProgram()) state.program = nullptr;
    map = TexMap();
    if (state.texture) {
        // A packed picture is drawn from its page, so draws of pictures that share one can merge.
        Vec2 origin, scale;
        state.texture = state.texture->resolveForDraw(origin, scale);
        map = TexMap{origin.x, origin.y, scale.x, scale.y};
    }
    const Rect* scissor = clipping ? nullptr : currentScissor();
    const bool sameScissor =
        (scissor != nullptr) == batchHasScissor_ && (!scissor || *scissor == batchScissor_);
    if (!batch_.empty() && sameScissor && state.program == nullptr && batchState_.program == nullptr &&
        state.blend == batchState_.blend) {
        // Untextured drawing with the built-in program samples white: a page's white texel does that too.
        if (!state.texture && batchState_.texture && batchState_.texture->isPage()) {
            const Vec2 white = TextureAtlas::whiteTexel(*batchState_.texture);
            state.texture = batchState_.texture;
            // A scale of zero sends whatever coordinates the caller has to the white texel.
            map = TexMap{white.x, white.y, 0, 0};
        } else if (state.texture && state.texture->isPage() && !batchState_.texture) {
            const Vec2 white = TextureAtlas::whiteTexel(*state.texture);
            // The vertices already waiting were untextured, so their coordinates can be
            // overwritten to let the batch take on the page.
            for (Vertex& v : batch_) {
                v.u = white.x;
                v.v = white.y;
            }
            batchState_.texture = state.texture;
        }
    }
    if (!batch_.empty() && (!(state == batchState_) || !sameScissor)) flush();
    if (batch_.empty()) {
        batchState_ = state;
        batchHasScissor_ = scissor != nullptr;
        if (scissor) batchScissor_ = *scissor;
    }
    // Counts submissions, where glDraws counts flushed batches; the gap between them shows how
    // much was merged.
    ++current_.draws;
    current_.vertices += count;
    const size_t start = batch_.size();
    batch_.resize(start + size_t(count));
    return batch_.data() + start;
}

// Asks about clipping before reserve, since the answer decides whether the batch carries the
// scissor.
void Renderer::submit(const DrawState& state, const Affine& toWorld, const VertexView& view) {
    if (view.count <= 0 || !view.positions) {
        countEmptyDraw();
        return;
    }
    TexMap map;
    const bool clipping = wantsClipping(state, view.count);
    Vertex* out = reserve(state, view.count, map, clipping);
    // Kept as an index, because clipToScissor works on the batch by position and may resize it.
    const size_t start = size_t(out - batch_.data());
    // The common layout (packed positions and texture coordinates, one colour: every SPX frame) has a loop of
    // its own without per-vertex choices.
    if (view.texCoords && !view.colors4B && !view.colors4F && view.positionStride == 2 * sizeof(float) &&
        view.texCoordStride == 2 * sizeof(float)) {
        const float* p = view.positions;
        const float* t = view.texCoords;
        const Color4B color = view.constantColor;
        for (int i = 0; i < view.count; ++i, p += 2, t += 2) {
            Vertex& v = out[i];
            v.x = toWorld.a * p[0] + toWorld.c * p[1] + toWorld.tx;
            v.y = toWorld.b * p[0] + toWorld.d * p[1] + toWorld.ty;
            v.color = color;
            v.u = map.u0 + t[0] * map.su;
            v.v = map.v0 + t[1] * map.sv;
        }
        if (clipping) clipToScissor(start);
        return;
    }
    for (int i = 0; i < view.count; ++i) {
        Vertex& v = out[i];
        const float* p = advance(view.positions, i, view.positionStride);
        v.x = toWorld.a * p[0] + toWorld.c * p[1] + toWorld.tx;
        v.y = toWorld.b * p[0] + toWorld.d * p[1] + toWorld.ty;
        if (view.texCoords) {
            const float* t = advance(view.texCoords, i, view.texCoordStride);
            v.u = map.u0 + t[0] * map.su;
            v.v = map.v0 + t[1] * map.sv;
        } else {
            // Without coordinates the map's origin is used, which is the white texel when the draw
            // has joined a page.
            v.u = map.u0;
            v.v = map.v0;
        }
        if (view.colors4B) {
            const uint8_t* c = advance(view.colors4B, i, view.color4BStride);
            v.color = Color4B{c[0], c[1], c[2], c[3]};
        } else if (view.colors4F) {
            const float* c = advance(view.colors4F, i, view.color4FStride);
            v.color = Color4B{toByte(c[0]), toByte(c[1]), toByte(c[2]), toByte(c[3])};
        } else {
            v.color = view.constantColor;
        }
    }
    if (clipping) clipToScissor(start);
}

// `vertices` must not point into batch_, which reserve may flush or reallocate before they are
// read.
void Renderer::submit(const DrawState& state, const Affine& toWorld, const Vertex* vertices, int count) {
    if (count <= 0 || !vertices) {
        countEmptyDraw();
        return;
    }
    TexMap map;
    const bool clipping = wantsClipping(state, count);
    Vertex* out = reserve(state, count, map, clipping);
    const size_t start = size_t(out - batch_.data());
    for (int i = 0; i < count; ++i) {
        out[i] = vertices[i];
        out[i].x = toWorld.a * vertices[i].x + toWorld.c * vertices[i].y + toWorld.tx;
        out[i].y = toWorld.b * vertices[i].x + toWorld.d * vertices[i].y + toWorld.ty;
        out[i].u = map.u0 + vertices[i].u * map.su;
        out[i].v = map.v0 + vertices[i].v * map.sv;
    }
    if (clipping) clipToScissor(start);
}

// Checks what is known before the vertices are transformed: whole quads of six and a scissor the
// backend can align. Whether the quads are upright is left to clipToScissor.
bool Renderer::wantsClipping(const DrawState& state, int count) const {
    // Only the built-in program: another may read positions or coordinates in ways a cut would change.
    const ShaderProgram* builtin = ShaderCache::getInstance().getBuiltinProgram();
    Rect aligned;
    return currentScissor() && count % 6 == 0 && (!state.program || state.program == builtin) && backend_ &&
           backend_->alignScissor(*currentScissor(), aligned);
}

// Works on the vertices from `start` to the batch's end, those of the submit in progress. One quad
// that is not upright sends the whole submit down the scissor path, which keeps its drawing order.
void Renderer::clipToScissor(size_t start) {
    bool upright = true;
    for (size_t q = start; q + 6 <= batch_.size() && upright; q += 6)
        upright = isUprightQuad(&batch_[q]);
    if (!upright) {
        // Drawn with the scissor after all: in a batch of its own, after what came before it.
        unclipped_.assign(batch_.begin() + long(start), batch_.end());
        batch_.resize(start);
        const DrawState state = batchState_;
        flush();
        batchState_ = state;
        batchHasScissor_ = true;
        batchScissor_ = *currentScissor();
        batch_.insert(batch_.end(), unclipped_.begin(), unclipped_.end());
        return;
    }
    // Cut to the rectangle the backend's scissor would keep, so the same pixels are covered.
    Rect r;
    backend_->alignScissor(*currentScissor(), r);
    // Surviving quads are packed towards `start` in place. `kept` never passes `q`, and the
    // corners are copied out first, so nothing unread is overwritten.
    size_t kept = start;
    for (size_t q = start; q + 6 <= batch_.size(); q += 6) {
        const Vertex bl = batch_[q], br = batch_[q + 1], tl = batch_[q + 2], tr = batch_[q + 5];
        // A mirrored quad has br left of bl, hence the min and max before the limits are applied.
        const float x0 = std::max(std::min(bl.x, br.x), r.getMinX()),
                    x1 = std::min(std::max(bl.x, br.x), r.getMaxX());
        const float y0 = std::max(std::min(bl.y, tl.y), r.getMinY()),
                    y1 = std::min(std::max(bl.y, tl.y), r.getMaxY());
        // A quad outside the rectangle, or just touching its edge, is dropped.
        if (!(x0 < x1 && y0 < y1)) continue;
        // A corner moved onto the rectangle's edge takes the texture coordinate found there.
        const auto cut = [&](Vertex c) {
            const float x = std::clamp(c.x, x0, x1), y = std::clamp(c.y, y0, y1);
            if (x == c.x && y == c.y) return c;
            // The fractions of the way along the two sides: with bl.x = 0, br.x = 100 and u from 0
            // to 1 along the bottom, a left edge cut at 25 gives s = 0.25 and u = 0.25.
            const float s = (x - bl.x) / (br.x - bl.x), t = (y - bl.y) / (tl.y - bl.y);
            c.u = bl.u + (br.u - bl.u) * s + (tl.u - bl.u) * t;
            c.v = bl.v + (br.v - bl.v) * s + (tl.v - bl.v) * t;
            c.x = x;
            c.y = y;
            return c;
        };
        const Vertex nbl = cut(bl), nbr = cut(br), ntl = cut(tl), ntr = cut(tr);
        batch_[kept] = nbl;
        batch_[kept + 1] = nbr;
        batch_[kept + 2] = ntl;
        batch_[kept + 3] = ntl;
        batch_[kept + 4] = nbr;
        batch_[kept + 5] = ntr;
        kept += 6;
    }
    // If no quad is left the batch ends at `start` again; when that is 0, the next reserve takes a
    // new state without a flush.
    batch_.resize(kept);
}

// Stores the intersection with the enclosing scissor, so a nested one can narrow the area but not
// widen it, and a pop brings the outer one back as it was.
void Renderer::pushScissor(const Rect& canvasRect) {
    scissors_.push_back(scissors_.empty() ? canvasRect : intersect(scissors_.back(), canvasRect));
}

// A pop with nothing pushed does nothing.
void Renderer::popScissor() {
    if (!scissors_.empty()) scissors_.pop_back();
}

} // namespace plat
