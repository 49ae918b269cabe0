#include "plat/Renderer.h"

#include "plat/ShaderCache.h"

#include <algorithm>

namespace plat {

namespace {

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX());
    const float y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX());
    const float y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

uint8_t toByte(float channel) {
    const float scaled = channel * 255.0f + 0.5f;
    return uint8_t(std::clamp(scaled, 0.0f, 255.0f));
}

template <class T> const T* advance(const T* base, int index, int strideBytes) {
    return reinterpret_cast<const T*>(reinterpret_cast<const uint8_t*>(base) +
                                      size_t(index) * size_t(strideBytes));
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

void Renderer::setBackend(std::unique_ptr<RenderBackend> backend) {
    batch_.clear();
    backend_ = std::move(backend);
    ++generation_;
    if (backend_) ShaderCache::getInstance().loadBuiltinPrograms();
}

void Renderer::beginFrame(int canvasWidth, int canvasHeight) {
    batch_.clear();
    scissors_.clear();
    current_ = RenderStats();
    canvasWidth_ = canvasWidth;
    canvasHeight_ = canvasHeight;
    if (backend_) backend_->beginFrame(canvasWidth, canvasHeight);
}

void Renderer::endFrame() {
    flush();
    if (backend_) backend_->endFrame();
    last_ = current_;
    current_ = RenderStats();
}

void Renderer::flush() {
    if (batch_.empty()) return;
    if (backend_) {
        backend_->drawTriangles(batchState_, batchHasScissor_ ? &batchScissor_ : nullptr, batch_.data(),
                                int(batch_.size()));
    }
    ++current_.glDraws;
    batch_.clear();
}

Vertex* Renderer::reserve(const DrawState& requested, int count) {
    DrawState state = requested;
    if (state.program == ShaderCache::getInstance().getBuiltinProgram()) state.program = nullptr;
    const Rect* scissor = currentScissor();
    const bool sameScissor =
        (scissor != nullptr) == batchHasScissor_ && (!scissor || *scissor == batchScissor_);
    if (!batch_.empty() && (!(state == batchState_) || !sameScissor)) flush();
    if (batch_.empty()) {
        batchState_ = state;
        batchHasScissor_ = scissor != nullptr;
        if (scissor) batchScissor_ = *scissor;
    }
    ++current_.draws;
    current_.vertices += count;
    const size_t start = batch_.size();
    batch_.resize(start + size_t(count));
    return batch_.data() + start;
}

void Renderer::submit(const DrawState& state, const Affine& toWorld, const VertexView& view) {
    if (view.count <= 0 || !view.positions) {
        countEmptyDraw();
        return;
    }
    Vertex* out = reserve(state, view.count);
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
            v.u = t[0];
            v.v = t[1];
        }
        return;
    }
    for (int i = 0; i < view.count; ++i) {
        Vertex& v = out[i];
        const float* p = advance(view.positions, i, view.positionStride);
        v.x = toWorld.a * p[0] + toWorld.c * p[1] + toWorld.tx;
        v.y = toWorld.b * p[0] + toWorld.d * p[1] + toWorld.ty;
        if (view.texCoords) {
            const float* t = advance(view.texCoords, i, view.texCoordStride);
            v.u = t[0];
            v.v = t[1];
        } else {
            v.u = v.v = 0;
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
}

void Renderer::submit(const DrawState& state, const Affine& toWorld, const Vertex* vertices, int count) {
    if (count <= 0 || !vertices) {
        countEmptyDraw();
        return;
    }
    Vertex* out = reserve(state, count);
    for (int i = 0; i < count; ++i) {
        out[i] = vertices[i];
        out[i].x = toWorld.a * vertices[i].x + toWorld.c * vertices[i].y + toWorld.tx;
        out[i].y = toWorld.b * vertices[i].x + toWorld.d * vertices[i].y + toWorld.ty;
    }
}

void Renderer::pushScissor(const Rect& canvasRect) {
    scissors_.push_back(scissors_.empty() ? canvasRect : intersect(scissors_.back(), canvasRect));
}

void Renderer::popScissor() {
    if (!scissors_.empty()) scissors_.pop_back();
}

} // namespace plat
