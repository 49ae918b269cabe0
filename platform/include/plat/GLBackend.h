#pragma once
// The OpenGL ES 2 backend: the draws of a frame are kept until its end, then their vertices and 16-bit
// indices go up in one sub-upload each to pre-sized streaming buffers (given a fresh store only when full,
// so no allocation per draw or frame) and the draws run from them; a quad keeps four vertices, not six, the
// 480 x 857 canvas projected onto the viewport, blend function, texture and scissor per batch (set only when
// they change), and read-back of the drawn canvas. A blend of (ONE, ZERO) switches blending off. A long run
// of small quads of the built-in program (a swarm of bullets or sparks: parallelograms, one colour each) is
// drawn as GL points with a program of the backend's own, which costs the driver a fraction of what their
// triangles cost and gives the same pixels; everything else, and drivers without usable points, stay indexed
// triangles, in order.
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

#include <cstdint>
#include <memory>
#include <vector>

namespace plat {

class PointSprites;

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
    void updateTextureRegion(uint32_t name, int x, int y, int width, int height,
                             const uint8_t* rgba) override;
    void deleteTexture(uint32_t name) override;
    void setTextureFilter(uint32_t name, bool nearest) override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool hasGLContext() const override { return true; }
    int maxTextureSize() const override { return maxTextureSize_; }
    int texturePageSize() const override;
    bool alignScissor(const Rect& canvasRect, Rect& aligned) const override;

    // Quads in a row that go to points at the cost of their own draw: a GL draw and a change of program have
    // a fixed price (the software driver allocates for every draw), which shorter runs do not earn back.
    static constexpr int POINT_RUN = 64;
    // Whether runs of small quads may be drawn as points (on by default where the driver allows it).
    void setPointSprites(bool enabled) { pointSpritesEnabled_ = enabled; }
    // Since the last beginFrame: the GL draw calls made, and the quads among them drawn as points.
    int drawCallsThisFrame() const { return drawCalls_; }
    int pointSpritesThisFrame() const { return pointSprites_; }

private:
    GLBackend();
    bool init();
    void applyScissor(const Rect* scissor);
    // Draws one invisible run of points in the first frame, so that the driver prepares the point program
    // for drawing then (in the loading screen) and not in the battle frame whose swarm first needs it.
    void warmUpPoints();
    // The scissor's framebuffer pixels: x0, y0, x1, y1.
    void scissorPixels(const Rect& scissor, int pixels[4]) const;
    // One draw as drawTriangles took it: GL names and state, and where its vertices sit in the frame's.
    struct Command {
        uint32_t program = 0;
        int mvpLocation = -1, samplerLocation = -1;
        uint32_t texture = 0;
        BlendFunc blend;
        bool hasScissor = false;
        Rect scissor;
        int first = 0, vertices = 0;     // in the frame's vertices
        int firstIndex = 0, indices = 0; // in the frame's indices
        int base = 0;                    // the vertex its indices count from, set by submit
        bool points = false;             // drawn as points: firstIndex and indices count the frame's points
    };
    // Uploads the kept vertices and indices and runs the kept draws.
    void submit();
    void draw(const Command& command, intptr_t indexOffset);
    // Points are scissored to the viewport at least: their squares may reach past it, triangles never do.
    void applyPointScissor(const Command& command);
    // Points the vertex attributes at a vertex of the stream buffer.
    void pointAttributes(int firstVertex);
    void orphanIndices(int indices);
    // Gives the stream buffer a new store of at least `vertices` (and no less than before).
    void orphanBuffer(int vertices);

    uint32_t vertexBuffer_ = 0;
    int bufferVertices_ = 0;
    int bufferUsed_ = 0;
    uint32_t indexBuffer_ = 0;
    int indexCapacity_ = 0;
    int indicesUsed_ = 0;
    // GL state as this backend last set it within the frame.
    uint32_t boundProgram_ = 0;
    uint32_t boundTexture_ = 0;
    bool blendEnabled_ = true;
    BlendFunc boundBlend_{0, 0};
    std::vector<uint32_t> projectionSet_;
    std::vector<Vertex> staged_;
    std::vector<uint16_t> stagedIndices_;
    std::vector<Command> commands_;
    uint32_t whiteTexture_ = 0;
    int canvasWidth_ = int(kCanvasWidth), canvasHeight_ = int(kCanvasHeight);
    int viewport_[4] = {0, 0, 0, 0};
    bool fixedViewport_ = false;
    bool warnedUnlinked_ = false; // said once, not every frame
    int maxTextureSize_ = 0;
    std::unique_ptr<PointSprites> points_;
    bool pointSpritesEnabled_ = true;
    bool pointsWarmed_ = false;
    int drawCalls_ = 0, pointSprites_ = 0;
    float projection_[16] = {};
    std::vector<uint8_t> readRow_;
};

} // namespace plat
