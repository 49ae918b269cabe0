#include "plat/GLBackend.h"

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

void setTextureParameters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

} // namespace

std::unique_ptr<GLBackend> GLBackend::create() {
    std::unique_ptr<GLBackend> backend(new GLBackend());
    if (!backend->init()) return nullptr;
    return backend;
}

bool GLBackend::init() {
    if (!glGetString(GL_VERSION)) {
        plat::log("GLBackend: no current GL context");
        return false;
    }
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    glGenBuffers(1, &vertexBuffer_);
    const uint8_t white[4] = {255, 255, 255, 255};
    whiteTexture_ = createTexture(1, 1, white);
    if (!vertexBuffer_ || !whiteTexture_) {
        plat::log("GLBackend: could not create the vertex buffer or the blank texture (GL error 0x%04X)",
                  glGetError());
        return false;
    }
    return true;
}

GLBackend::~GLBackend() {
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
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
    if (fixedViewport_) {
        glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
    } else {
        glGetIntegerv(GL_VIEWPORT, viewport_);
    }
    // Canvas units (origin bottom left) to clip space.
    std::fill(std::begin(projection_), std::end(projection_), 0.0f);
    projection_[0] = 2.0f / float(canvasWidth_);
    projection_[5] = 2.0f / float(canvasHeight_);
    projection_[10] = -1.0f;
    projection_[12] = -1.0f;
    projection_[13] = -1.0f;
    projection_[15] = 1.0f;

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
}

void GLBackend::applyScissor(const Rect* scissor) {
    if (!scissor) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    // Canvas units to framebuffer pixels of the viewport the canvas is stretched onto.
    const float sx = float(viewport_[2]) / float(canvasWidth_);
    const float sy = float(viewport_[3]) / float(canvasHeight_);
    const int x0 = viewport_[0] + int(std::lround(scissor->getMinX() * sx));
    const int y0 = viewport_[1] + int(std::lround(scissor->getMinY() * sy));
    const int x1 = viewport_[0] + int(std::lround(scissor->getMaxX() * sx));
    const int y1 = viewport_[1] + int(std::lround(scissor->getMaxY() * sy));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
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
    glUseProgram(program->getProgram());
    if (program->getMvpLocation() >= 0)
        glUniformMatrix4fv(program->getMvpLocation(), 1, GL_FALSE, projection_);
    if (program->getSamplerLocation() >= 0) glUniform1i(program->getSamplerLocation(), 0);

    const uint32_t texture =
        state.texture && state.texture->getName() ? state.texture->getName() : whiteTexture_;
    glBindTexture(GL_TEXTURE_2D, texture);
    glBlendFunc(state.blend.src, state.blend.dst);
    applyScissor(scissor);

    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(count) * VERTEX_BYTES, vertices, GL_STREAM_DRAW);
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES,
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, VERTEX_BYTES,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, VERTEX_BYTES,
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glDrawArrays(GL_TRIANGLES, 0, count);
}

void GLBackend::endFrame() {
    glDisable(GL_SCISSOR_TEST);
}

uint32_t GLBackend::createTexture(int width, int height, const uint8_t* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    if (!name) return 0;
    glBindTexture(GL_TEXTURE_2D, name);
    setTextureParameters();
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

void GLBackend::updateTexture(uint32_t name, int width, int height, const uint8_t* rgba) {
    if (!name) return;
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
}

void GLBackend::deleteTexture(uint32_t name) {
    if (name) glDeleteTextures(1, &name);
}

bool GLBackend::readPixels(int& width, int& height, std::vector<uint8_t>& rgba) {
    GLint viewport[4] = {0, 0, 0, 0};
    if (fixedViewport_) {
        std::copy(std::begin(viewport_), std::end(viewport_), viewport);
    } else {
        glGetIntegerv(GL_VIEWPORT, viewport);
    }
    width = viewport[2];
    height = viewport[3];
    if (width <= 0 || height <= 0) return false;
    const size_t rowBytes = size_t(width) * 4;
    rgba.resize(rowBytes * size_t(height));
    while (glGetError() != GL_NO_ERROR) {
    }
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(viewport[0], viewport[1], width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR) {
        plat::log("GLBackend: reading the canvas failed (GL error 0x%04X)", error);
        return false;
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
    return true;
}

} // namespace plat
