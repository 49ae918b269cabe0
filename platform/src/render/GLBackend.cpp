#include "plat/GLBackend.h"

#include "PointSprites.h"
#include "plat/GLThread.h"
#include "plat/Log.h"
#include "plat/ShaderCache.h"
#include "plat/ShaderProgram.h"
#include "plat/Texture2D.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace plat {

namespace {

constexpr GLsizei VERTEX_BYTES = sizeof(Vertex);
static_assert(sizeof(Vertex) == 20, "the GL attribute layout below expects packed 20-byte vertices");
// Vertices the stream buffer holds before a frame needs a fresh one: room for a heavy battle frame.
constexpr int INITIAL_BUFFER_VERTICES = 1 << 16;
// Points a frame record holds before it grows: a swarm of ten thousand shots and more.
constexpr int INITIAL_POINTS = 1 << 14;
// Indices are 16-bit: a run of draws reads at most this many vertices from one base.
constexpr int MAX_WINDOW_VERTICES = 65535;

// Two triangles over a rectangle's corners as nodes submit them (BL, BR, TL, TL, BR, TR): four vertices.
bool isQuad(const Vertex* v) {
    return std::memcmp(&v[3], &v[2], sizeof(Vertex)) == 0 && std::memcmp(&v[4], &v[1], sizeof(Vertex)) == 0;
}

bool isOpaqueBlend(const BlendFunc& blend) {
    return blend.src == blend::ONE && blend.dst == blend::ZERO;
}

void setTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

GLBackend::GLBackend() {
    for (Frame& frame : frames_)
        frame.backend = this;
}

std::unique_ptr<GLBackend> GLBackend::create() {
    std::unique_ptr<GLBackend> backend(new GLBackend());
    if (!backend->init()) return nullptr;
    return backend;
}

bool GLBackend::init() {
    bool ok = false;
    GLThread::instance().run([&] {
        if (!glGetString(GL_VERSION)) {
            plat::log("GLBackend: no current GL context");
            return;
        }
        createGL();
        if (!vertexBuffer_ || !indexBuffer_ || !whiteTexture_) {
            plat::log("GLBackend: could not create the vertex buffer or the blank texture (GL error 0x%04X)",
                      glGetError());
            return;
        }
        ok = true;
    });
    if (!ok) return false;
    staged_.reserve(INITIAL_BUFFER_VERTICES);
    stagedIndices_.reserve(INITIAL_BUFFER_VERTICES * 3 / 2);
    commands_.reserve(256);
    if (points_->available()) stagedPoints_.reserve(INITIAL_POINTS);
    for (Frame& frame : frames_) {
        // A quad comes as six vertices: room for as many quads as the stream holds.
        frame.raw.reserve(INITIAL_BUFFER_VERTICES * 3 / 2);
        frame.batches.reserve(256);
    }
    return true;
}

void GLBackend::createGL() {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGetIntegerv(GL_VIEWPORT, seenViewport_);
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    if (whiteTexture_) {
        glBindTexture(GL_TEXTURE_2D, whiteTexture_);
        setTextureParameters();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    }
    points_ = std::make_unique<PointSprites>();
}

void GLBackend::destroyGL() {
    points_.reset();
    if (!freeNames_.empty()) glDeleteTextures(GLsizei(freeNames_.size()), freeNames_.data());
    freeNames_.clear();
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
}

GLBackend::~GLBackend() {
    // A frame still in flight is drawn before the objects it draws with go.
    GLThread& thread = GLThread::instance();
    for (const Frame& frame : frames_)
        thread.wait(frame);
    thread.run([&] { destroyGL(); });
}

void GLBackend::orphanBuffer(int vertices) {
    // A fresh store once the old one is full: the driver need not wait for draws still reading it.
    bufferVertices_ = std::max(bufferVertices_, vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(bufferVertices_) * VERTEX_BYTES, nullptr, GL_STREAM_DRAW);
    bufferUsed_ = 0;
}

void GLBackend::orphanIndices(int indices) {
    indexCapacity_ = std::max(indexCapacity_, indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indexCapacity_) * GLsizeiptr(sizeof(uint16_t)), nullptr,
                 GL_STREAM_DRAW);
    indicesUsed_ = 0;
}

void GLBackend::setViewport(int x, int y, int width, int height) {
    fixedViewport_ = width > 0 && height > 0;
    viewport_[0] = x;
    viewport_[1] = y;
    viewport_[2] = width;
    viewport_[3] = height;
}

void GLBackend::beginFrame(int canvasWidth, int canvasHeight) {
    canvasWidth_ = std::max(1, canvasWidth);
    canvasHeight_ = std::max(1, canvasHeight);
    if (!fixedViewport_) {
        if (GLThread::instance().running()) {
            // GL's viewport as the render thread last saw it: asking for it now would wait for the frame in
            // flight.
            std::lock_guard<std::mutex> lock(seenMutex_);
            std::copy(std::begin(seenViewport_), std::end(seenViewport_), viewport_);
        } else {
            glGetIntegerv(GL_VIEWPORT, viewport_);
        }
    }
    Frame& frame = frames_[recording_];
    // A frame begun again before its end (a draw of the scene for a read-back only) starts afresh.
    frame.batches.clear();
    frame.raw.clear();
    frame.begins = true;
    frame.ends = false;
    std::copy(std::begin(viewport_), std::end(viewport_), frame.viewport);
    frame.fixedViewport = fixedViewport_;
    frame.canvasWidth = canvasWidth_;
    frame.canvasHeight = canvasHeight_;
    // Canvas units (origin bottom left) to clip space.
    std::fill(std::begin(frame.projection), std::end(frame.projection), 0.0f);
    frame.projection[0] = 2.0f / float(canvasWidth_);
    frame.projection[5] = 2.0f / float(canvasHeight_);
    frame.projection[10] = -1.0f;
    frame.projection[12] = -1.0f;
    frame.projection[13] = -1.0f;
    frame.projection[15] = 1.0f;
    if (!pointsWarmed_) warmUpPoints();
}

void GLBackend::warmUpPoints() {
    pointsWarmed_ = true;
    if (!pointSpritesEnabled_ || !points_->available()) return;
    // Fully transparent quads blended as sprites are (ONE, ONE_MINUS_SRC_ALPHA) leave every pixel as it is.
    std::vector<Vertex> quads;
    quads.reserve(POINT_RUN * 6);
    const float x = float(canvasWidth_) * 0.5f, y = float(canvasHeight_) * 0.5f;
    for (int i = 0; i < POINT_RUN; ++i) {
        Vertex bl, br, tl, tr;
        bl.x = tl.x = x;
        br.x = tr.x = x + 2;
        bl.y = br.y = y;
        tl.y = tr.y = y + 2;
        br.u = tr.u = tl.v = tr.v = 1;
        bl.color = br.color = tl.color = tr.color = Color4B{0, 0, 0, 0};
        const Vertex corners[6] = {bl, br, tl, tl, br, tr};
        quads.insert(quads.end(), corners, corners + 6);
    }
    DrawState state;
    state.blend = BlendFunc{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
    // The frame's own figures leave it out.
    warmingUp_ = true;
    drawTriangles(state, nullptr, quads.data(), int(quads.size()));
    warmingUp_ = false;
}

void GLBackend::scissorPixels(const int viewport[4], int canvasWidth, int canvasHeight, const Rect& scissor,
                              int pixels[4]) {
    // Canvas units to framebuffer pixels of the viewport the canvas is stretched onto.
    const float sx = float(viewport[2]) / float(canvasWidth);
    const float sy = float(viewport[3]) / float(canvasHeight);
    pixels[0] = viewport[0] + int(std::lround(scissor.getMinX() * sx));
    pixels[1] = viewport[1] + int(std::lround(scissor.getMinY() * sy));
    pixels[2] = viewport[0] + int(std::lround(scissor.getMaxX() * sx));
    pixels[3] = viewport[1] + int(std::lround(scissor.getMaxY() * sy));
}

bool GLBackend::alignScissor(const Rect& canvasRect, Rect& aligned) const {
    if (viewport_[2] <= 0 || viewport_[3] <= 0) return false;
    int p[4];
    scissorPixels(viewport_, canvasWidth_, canvasHeight_, canvasRect, p);
    const float sx = float(viewport_[2]) / float(canvasWidth_);
    const float sy = float(viewport_[3]) / float(canvasHeight_);
    const float x0 = float(p[0] - viewport_[0]) / sx, y0 = float(p[1] - viewport_[1]) / sy;
    const float x1 = float(p[2] - viewport_[0]) / sx, y1 = float(p[3] - viewport_[1]) / sy;
    aligned = Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
    return true;
}

void GLBackend::drawTriangles(const DrawState& state, const Rect* scissor, const Vertex* vertices,
                              int count) {
    if (count <= 0) return;
    ShaderProgram* program = state.program ? state.program : ShaderCache::getInstance().getBuiltinProgram();
    if (!program || !program->isLinked() || !program->getProgram()) {
        if (!warnedUnlinked_) plat::log("GLBackend: draws skipped, their shader program is not linked");
        warnedUnlinked_ = true;
        return;
    }
    Frame& frame = frames_[recording_];
    // Names are taken now: what the draw refers to need only live until this call returns. The vertices
    // are copied as they are; where GL is current they become quads, triangles and points.
    Batch batch;
    batch.program = program->getProgram();
    batch.mvpLocation = program->getMvpLocation();
    batch.samplerLocation = program->getSamplerLocation();
    batch.texture = state.texture && state.texture->getName() ? state.texture->getName() : whiteTexture_;
    batch.blend = state.blend;
    batch.hasScissor = scissor != nullptr;
    if (scissor) batch.scissor = *scissor;
    batch.first = int(frame.raw.size());
    batch.count = count;
    // A batch too short for a run of points is not looked at for one.
    batch.points = pointSpritesEnabled_ && count >= POINT_RUN * 6 && points_->available() &&
                   program == ShaderCache::getInstance().getBuiltinProgram();
    batch.counted = !warmingUp_;
    frame.batches.push_back(batch);
    frame.raw.insert(frame.raw.end(), vertices, vertices + count);
}

void GLBackend::stage(Frame& frame, const Batch& batch) {
    const Vertex* vertices = frame.raw.data() + batch.first;
    const int count = batch.count;
    Command command;
    static_cast<DrawNames&>(command) = batch;
    const int counted = batch.counted ? 1 : 0;
    const auto open = [&] {
        command.first = int(staged_.size());
        command.vertices = 0;
        command.firstIndex = int(stagedIndices_.size());
        command.indices = 0;
    };
    const auto close = [&] {
        if (command.indices <= 0) return;
        commands_.push_back(command);
        drawCalls_ += counted;
    };
    // Quads keep their four corners and are drawn by index; anything else keeps every vertex.
    const auto stageVertices = [&](const Vertex* v, bool quad, int take) {
        if (command.vertices + take > MAX_WINDOW_VERTICES) {
            close();
            open();
        }
        const uint16_t at = uint16_t(command.vertices);
        if (quad) {
            const Vertex corners[4] = {v[0], v[1], v[2], v[5]};
            staged_.insert(staged_.end(), corners, corners + 4);
            const uint16_t order[6] = {
                at, uint16_t(at + 1), uint16_t(at + 2), uint16_t(at + 2), uint16_t(at + 1), uint16_t(at + 3)};
            stagedIndices_.insert(stagedIndices_.end(), order, order + 6);
            command.indices += 6;
        } else {
            for (int k = 0; k < take; ++k) {
                staged_.push_back(v[k]);
                stagedIndices_.push_back(uint16_t(at + k));
            }
            command.indices += take;
        }
        command.vertices += take;
    };
    const bool points = batch.points;
    open();
    for (int i = 0; i < count;) {
        const bool quad = i + 6 <= count && isQuad(vertices + i);
        if (!quad) {
            const int take = std::min(3, count - i);
            stageVertices(vertices + i, false, take);
            i += take;
            continue;
        }
        int run = 0;
        const int before = int(stagedPoints_.size());
        while (points && i + (run + 1) * 6 <= count && isQuad(vertices + i + run * 6) &&
               points_->append(vertices + i + run * 6, stagedPoints_))
            ++run;
        if (run >= POINT_RUN) {
            // The run becomes a draw of its own between the triangles before and after it.
            close();
            Command sprites = command;
            sprites.points = true;
            sprites.firstIndex = before;
            sprites.indices = run;
            commands_.push_back(sprites);
            drawCalls_ += counted;
            pointSprites_ += counted * run;
            open();
            i += run * 6;
            continue;
        }
        if (points) stagedPoints_.resize(size_t(before));
        for (const int end = i + std::max(run, 1) * 6; i < end; i += 6)
            stageVertices(vertices + i, true, 4);
    }
    close();
}

void GLBackend::endFrame() {
    Frame& frame = frames_[recording_];
    frame.ends = true;
    GLThread& thread = GLThread::instance();
    // One frame in flight: the one before this must be done before its record is filled again.
    recording_ = 1 - recording_;
    thread.wait(frames_[recording_]);
    thread.post(frame);
}

void GLBackend::runRecorded(bool draws) {
    Frame& frame = frames_[recording_];
    // Texture work need only come after the draws: before the frame's clear it changes nothing drawn.
    if (draws ? frame.batches.empty() : !frame.pending()) return;
    GLThread::instance().run([&] { execute(frame); });
}

// The executing half, where GL is current.

void GLBackend::execute(Frame& frame) {
    if (frame.begins) {
        beginGL(frame);
        frame.begins = false;
    }
    for (const Batch& batch : frame.batches)
        stage(frame, batch);
    frame.batches.clear();
    frame.raw.clear();
    if (!commands_.empty()) {
        // A shader made between two parts of a frame may have changed the current program.
        boundProgram_ = 0;
        // Indices count from the base of a window of at most 65536 vertices; a draw past it starts a new one.
        int base = 0;
        for (Command& command : commands_) {
            if (command.points) continue;
            if (command.first + command.vertices - base > MAX_WINDOW_VERTICES + 1) base = command.first;
            command.base = base;
            const uint16_t shift = uint16_t(command.first - base);
            if (shift == 0) continue;
            for (int k = 0; k < command.indices; ++k)
                stagedIndices_[size_t(command.firstIndex + k)] =
                    uint16_t(stagedIndices_[size_t(command.firstIndex + k)] + shift);
        }
        // The frame's vertices, indices and points go up in one upload each.
        points_->upload(stagedPoints_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        const int total = int(staged_.size());
        if (bufferUsed_ + total > bufferVertices_) orphanBuffer(total);
        const int indexTotal = int(stagedIndices_.size());
        if (indicesUsed_ + indexTotal > indexCapacity_) orphanIndices(indexTotal);
        glBufferSubData(GL_ARRAY_BUFFER, GLintptr(bufferUsed_) * VERTEX_BYTES,
                        GLsizeiptr(total) * VERTEX_BYTES, staged_.data());
        const GLintptr indexOffset = GLintptr(indicesUsed_) * GLintptr(sizeof(uint16_t));
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, indexOffset,
                        GLsizeiptr(indexTotal) * GLsizeiptr(sizeof(uint16_t)), stagedIndices_.data());
        int pointedAt = -1;
        bool pointsBound = false;
        for (const Command& command : commands_) {
            if (command.points != pointsBound) {
                if (command.points) {
                    points_->bind(frame.viewport);
                } else {
                    points_->unbind(frame.viewport);
                    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
                }
                // Either way the other program's attributes and program are no longer what GL holds.
                pointedAt = -1;
                boundProgram_ = 0;
                pointsBound = command.points;
            }
            if (!command.points && command.base != pointedAt) {
                pointAttributes(bufferUsed_ + command.base);
                pointedAt = command.base;
            }
            draw(frame, command, indexOffset);
        }
        if (pointsBound) {
            points_->unbind(frame.viewport);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        }
        bufferUsed_ += total;
        indicesUsed_ += indexTotal;
    }
    commands_.clear();
    staged_.clear();
    stagedIndices_.clear();
    stagedPoints_.clear();
    if (frame.ends) {
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_BLEND);
        frame.ends = false;
    }
}

void GLBackend::beginGL(Frame& frame) {
    if (frame.fixedViewport) {
        glViewport(frame.viewport[0], frame.viewport[1], frame.viewport[2], frame.viewport[3]);
    } else if (GLThread::instance().running()) {
        // The next frame recorded without a pinned viewport follows the one GL holds now.
        std::lock_guard<std::mutex> lock(seenMutex_);
        glGetIntegerv(GL_VIEWPORT, seenViewport_);
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_COLOR);
    glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_TEX_COORD);
    glActiveTexture(GL_TEXTURE0);
    // Frames fill the store one after another, never rewriting what an earlier draw may still read.
    if (bufferVertices_ == 0) orphanBuffer(INITIAL_BUFFER_VERTICES);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    if (indexCapacity_ == 0) orphanIndices(INITIAL_BUFFER_VERTICES * 3 / 2);
    // Nothing of the last frame's state is trusted: others (a screenshot, SDL) may have used GL meanwhile.
    boundProgram_ = 0;
    boundTexture_ = 0;
    blendEnabled_ = true;
    boundBlend_ = BlendFunc{0, 0};
    projectionSet_.clear();
    points_->setFrame(frame.viewport, frame.canvasWidth, frame.canvasHeight);
    drawCalls_ = 0;
    pointSprites_ = 0;
}

void GLBackend::applyScissor(const Frame& frame, const Command& command) {
    if (!command.hasScissor) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    int p[4];
    scissorPixels(frame.viewport, frame.canvasWidth, frame.canvasHeight, command.scissor, p);
    glEnable(GL_SCISSOR_TEST);
    glScissor(p[0], p[1], std::max(0, p[2] - p[0]), std::max(0, p[3] - p[1]));
}

void GLBackend::pointAttributes(int firstVertex) {
    const GLintptr offset = GLintptr(firstVertex) * VERTEX_BYTES;
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES,
                          reinterpret_cast<const void*>(offset + offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, VERTEX_BYTES,
                          reinterpret_cast<const void*>(offset + offsetof(Vertex, color)));
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES,
                          reinterpret_cast<const void*>(offset + offsetof(Vertex, u)));
}

void GLBackend::draw(const Frame& frame, const Command& command, intptr_t indexOffset) {
    if (!command.points && command.program != boundProgram_) {
        glUseProgram(command.program);
        boundProgram_ = command.program;
    }
    // The projection only changes at beginFrame, so each program gets it once per frame.
    if (!command.points &&
        std::find(projectionSet_.begin(), projectionSet_.end(), command.program) == projectionSet_.end()) {
        if (command.mvpLocation >= 0) glUniformMatrix4fv(command.mvpLocation, 1, GL_FALSE, frame.projection);
        if (command.samplerLocation >= 0) glUniform1i(command.samplerLocation, 0);
        projectionSet_.push_back(command.program);
    }
    if (command.texture != boundTexture_) {
        glBindTexture(GL_TEXTURE_2D, command.texture);
        boundTexture_ = command.texture;
    }
    // Blending that keeps only the source is no blending: switching it off spares the rasteriser the work.
    const bool blending = !isOpaqueBlend(command.blend);
    if (blending != blendEnabled_) {
        if (blending)
            glEnable(GL_BLEND);
        else
            glDisable(GL_BLEND);
        blendEnabled_ = blending;
    }
    if (blending && !(command.blend == boundBlend_)) {
        glBlendFunc(command.blend.src, command.blend.dst);
        boundBlend_ = command.blend;
    }
    if (command.points) {
        applyPointScissor(frame, command);
        points_->draw(command.firstIndex, command.indices);
        return;
    }
    applyScissor(frame, command);
    glDrawElements(GL_TRIANGLES, command.indices, GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(indexOffset +
                                                 GLintptr(command.firstIndex) * GLintptr(sizeof(uint16_t))));
}

void GLBackend::applyPointScissor(const Frame& frame, const Command& command) {
    const int* v = frame.viewport;
    int p[4] = {v[0], v[1], v[0] + v[2], v[1] + v[3]};
    if (command.hasScissor) {
        int s[4];
        scissorPixels(frame.viewport, frame.canvasWidth, frame.canvasHeight, command.scissor, s);
        p[0] = std::max(p[0], s[0]);
        p[1] = std::max(p[1], s[1]);
        p[2] = std::min(p[2], s[2]);
        p[3] = std::min(p[3], s[3]);
    }
    glEnable(GL_SCISSOR_TEST);
    glScissor(p[0], p[1], std::max(0, p[2] - p[0]), std::max(0, p[3] - p[1]));
}

// Texture and read-back calls: handed to where GL is current, in order with the frames.

// Texture work handed to the render thread with its own copy of the pixels, so the caller need not wait for
// the upload; it deletes itself once it has run.
struct GLBackend::TextureJob final : GLThread::Job {
    GLBackend* backend = nullptr;
    TextureWork work = TextureWork::Create;
    uint32_t name = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool nearest = false;
    std::vector<uint8_t> pixels; // empty: no pixels (a page to be filled later)
    void execute() override {
        backend->textureGL(work, name, x, y, width, height, pixels.empty() ? nullptr : pixels.data(),
                           nearest);
        delete this;
    }
};

void GLBackend::textureGL(TextureWork work, uint32_t name, int x, int y, int width, int height,
                          const uint8_t* rgba, bool nearest) {
    if (work == TextureWork::Delete) {
        if (name == boundTexture_) boundTexture_ = 0;
        glDeleteTextures(1, &name);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, name);
    boundTexture_ = name;
    if (work == TextureWork::Filter) {
        const GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        return;
    }
    if (work == TextureWork::Create) setTextureParameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (work == TextureWork::Region)
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLBackend::textureWork(TextureWork work, uint32_t name, int x, int y, int width, int height,
                            const uint8_t* rgba, bool nearest) {
    GLThread& thread = GLThread::instance();
    if (!thread.running()) {
        textureGL(work, name, x, y, width, height, rgba, nearest);
        return;
    }
    auto* job = new TextureJob();
    job->backend = this;
    job->work = work;
    job->name = name;
    job->x = x;
    job->y = y;
    job->width = width;
    job->height = height;
    job->nearest = nearest;
    if (rgba && width > 0 && height > 0) job->pixels.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    thread.post(*job);
}

uint32_t GLBackend::createTexture(int width, int height, const uint8_t* rgba) {
    if (freeNames_.empty()) {
        // Names are asked for a few at a time, so a texture made on the render thread costs no wait for one.
        GLuint names[kNamesAtOnce] = {};
        GLThread::instance().run([&] { glGenTextures(kNamesAtOnce, names); });
        for (int i = kNamesAtOnce - 1; i >= 0; --i)
            if (names[i]) freeNames_.push_back(names[i]);
        if (freeNames_.empty()) return 0;
    }
    const uint32_t name = freeNames_.back();
    freeNames_.pop_back();
    textureWork(TextureWork::Create, name, 0, 0, width, height, rgba, false);
    return name;
}

void GLBackend::updateTexture(uint32_t name, int width, int height, const uint8_t* rgba) {
    if (!name) return;
    textureWork(TextureWork::Replace, name, 0, 0, width, height, rgba, false);
}

void GLBackend::updateTextureRegion(uint32_t name, int x, int y, int width, int height, const uint8_t* rgba) {
    if (!name) return;
    // Draws recorded before may sample the texels this replaces.
    runRecorded(true);
    textureWork(TextureWork::Region, name, x, y, width, height, rgba, false);
}

int GLBackend::texturePageSize() const {
    // 2048 texels a side is what every GLES2 device we aim at holds; smaller limits get smaller pages.
    return std::min(2048, maxTextureSize_);
}

void GLBackend::setTextureFilter(uint32_t name, bool nearest) {
    if (!name) return;
    // Draws recorded before sample as they were asked to.
    runRecorded(true);
    textureWork(TextureWork::Filter, name, 0, 0, 0, 0, nullptr, nearest);
}

void GLBackend::deleteTexture(uint32_t name) {
    // Draws recorded before may sample it.
    runRecorded(true);
    if (name) textureWork(TextureWork::Delete, name, 0, 0, 0, 0, nullptr, false);
}

bool GLBackend::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    runRecorded(false);
    bool ok = false;
    GLThread::instance().run([&] {
        GLint viewport[4] = {0, 0, 0, 0};
        if (fixedViewport_) {
            std::copy(std::begin(viewport_), std::end(viewport_), viewport);
        } else {
            glGetIntegerv(GL_VIEWPORT, viewport);
        }
        width = viewport[2];
        height = viewport[3];
        if (width <= 0 || height <= 0) return;
        const size_t rowBytes = size_t(width) * 4;
        rgba.resize(rowBytes * size_t(height));
        while (glGetError() != GL_NO_ERROR) {
        }
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(viewport[0], viewport[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        const GLenum error = glGetError();
        if (error != GL_NO_ERROR) {
            plat::log("GLBackend: reading the canvas failed (GL error 0x%04X)", error);
            return;
        }
        // GL returns the bottom row first; callers want rows top to bottom.
        readRow_.resize(rowBytes);
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
            uint8_t* a = rgba.data() + size_t(top) * rowBytes;
            uint8_t* b = rgba.data() + size_t(bottom) * rowBytes;
            std::memcpy(readRow_.data(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, readRow_.data(), rowBytes);
        }
        ok = true;
    });
    return ok;
}

} // namespace plat
