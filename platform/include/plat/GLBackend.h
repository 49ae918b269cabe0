#pragma once
// The OpenGL ES 2 backend: one streaming vertex buffer, the 480 x 857 canvas projected onto the viewport,
// blend function, texture and scissor per batch, and read-back of the drawn canvas.
//
// How the host sets it up: make the window's GL context current (an OpenGL ES 2 or 3 context, e.g.
// SDL_GL_CONTEXT_PROFILE_ES), then
//     auto backend = plat::GLBackend::create();
//     if (backend) plat::Renderer::getInstance().setBackend(std::move(backend));
// setBackend registers the built-in program "ShaderPositionTextureColor" in the shader cache. By default the
// canvas fills the viewport that is current at each beginFrame (glViewport on resize is enough); setViewport
// pins another rectangle. When the context is lost and recreated, create a new backend the same way, install
// it, and call plat::ReloadRegistry::getInstance().reloadAll() to upload the package textures again.
// Drop the backend (setBackend(nullptr)) while its context is still current, before deleting the context.

#include "plat/Renderer.h"

#include <memory>

namespace plat {

class GLBackend : public RenderBackend {
public:
    // Needs a current GL context; null (and a log line) when the GL objects cannot be made.
    static std::unique_ptr<GLBackend> create();
    ~GLBackend() override;

    // Framebuffer pixels the canvas is stretched onto; width or height 0 returns to following GL's viewport.
    void setViewport(int x, int y, int width, int height);

    void beginFrame(int canvasWidth, int canvasHeight) override;
    void drawTriangles(const DrawState& state, const Rect* scissor, const Vertex* vertices,
                       int count) override;
    void endFrame() override;
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override;
    void updateTexture(uint32_t name, int width, int height, const uint8_t* rgba) override;
    void deleteTexture(uint32_t name) override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool hasGLContext() const override { return true; }
    int maxTextureSize() const override { return maxTextureSize_; }

private:
    GLBackend() = default;
    bool init();
    void applyScissor(const Rect* scissor);

    uint32_t vertexBuffer_ = 0;
    uint32_t whiteTexture_ = 0;
    int canvasWidth_ = int(kCanvasWidth), canvasHeight_ = int(kCanvasHeight);
    int viewport_[4] = {0, 0, 0, 0};
    bool fixedViewport_ = false;
    bool warnedUnlinked_ = false; // said once, not every frame
    int maxTextureSize_ = 0;
    float projection_[16] = {};
    std::vector<uint8_t> readRow_;
};

} // namespace plat
