#pragma once
// The OpenGL ES 2 backend: the draws of a frame are recorded on the CPU, and at its end their vertices and
// 16-bit indices go up in one sub-upload each to pre-sized streaming buffers (given a fresh store only when
// full, so no allocation per draw or frame) and the draws run from them; a quad keeps four vertices, not six,
// the 480 x 857 canvas projected onto the viewport, blend function, texture and scissor per batch (set only
// when they change), and read-back of the drawn canvas. A blend of (ONE, ZERO) switches blending off. A long
// run of small quads of the built-in program (a swarm of bullets or sparks: parallelograms, one colour each)
// is drawn as GL points with a program of the backend's own, which costs the driver a fraction of what their
// triangles cost and gives the same pixels; everything else, and drivers without usable points, stay indexed
// triangles, in order.
//
// The backend is in two halves: the recording half runs on the caller's thread (beginFrame, and
// drawTriangles, which keeps each batch's state and a copy of its vertices) and the executing half wherever
// GL is current (plat::GLThread), which turns the batches into quads and points, uploads and draws. endFrame
// hands the recorded frame over and returns; the two frame records take turns, so the next frame is recorded
// while the last one is drawn, and endFrame waits for the frame before it to be done. Without a render thread
// it all runs on the caller's thread at endFrame. Texture calls are handed over with a copy of their pixels
// and return at once (the caller may reuse its memory); a read-back returns when done. Those that must come
// after the draws recorded so far (a region replaced, a filter changed, a texture deleted, a read-back) have
// those draws run first.
//
// How the host sets it up: make the window's GL context current (an OpenGL ES 2 or 3 context, e.g.
// SDL_GL_CONTEXT_PROFILE_ES), or start the GLThread with it, then
//     auto backend = plat::GLBackend::create();
//     if (backend) plat::Renderer::getInstance().setBackend(std::move(backend));
// setBackend registers the built-in program "ShaderPositionTextureColor" in the shader cache. By default the
// canvas fills the viewport that is current in GL (glViewport on resize is enough; with a render thread it is
// read there, so a change shows from the frame after); setViewport pins another rectangle. When the context
// is lost and recreated, create a new backend the same way, install it, and call
// plat::ReloadRegistry::getInstance().reloadAll() to upload the package textures again.
// Drop the backend (setBackend(nullptr)) while its context is still current (or its GLThread still runs),
// before deleting the context.

#include "plat/GLThread.h"
#include "plat/Renderer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat {

class PointSprites;
struct PointSprite;

class GLBackend : public RenderBackend {
public:
    // Needs a current GL context (or a started GLThread); null (and a log line) when the GL objects cannot be
    // made.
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
    // Of the frame drawn last (with a render thread, once it has been drawn: after a read-back, say): the GL
    // draw calls made, and the quads among them drawn as points.
    int drawCallsThisFrame() const { return drawCalls_; }
    int pointSpritesThisFrame() const { return pointSprites_; }

private:
    // The GL names and state a draw is made with, as drawTriangles took them.
    struct DrawNames {
        uint32_t program = 0;
        int mvpLocation = -1, samplerLocation = -1;
        uint32_t texture = 0;
        BlendFunc blend;
        bool hasScissor = false;
        Rect scissor;
    };
    // One draw: its names and state, and where its vertices sit in the frame's.
    struct Command : DrawNames {
        int first = 0, vertices = 0;     // in the frame's vertices
        int firstIndex = 0, indices = 0; // in the frame's indices
        int base = 0;                    // the vertex its indices count from, set when it is drawn
        bool points = false;             // drawn as points: firstIndex and indices count the frame's points
    };
    // One drawTriangles call as recorded: its names and state, and where its vertices sit in the frame's.
    struct Batch : DrawNames {
        int first = 0, count = 0;
        bool points = false;  // its runs of small quads may become points
        bool counted = false; // counts in the frame's figures (the points' warm-up does not)
    };
    // A frame as recorded, handed to where GL is current to be drawn: its batches with their vertices, and
    // the frame's viewport and projection.
    struct Frame : GLThread::Job {
        GLBackend* backend = nullptr;
        std::vector<Batch> batches;
        std::vector<Vertex> raw;
        int viewport[4] = {0, 0, 0, 0};
        bool fixedViewport = false;
        int canvasWidth = 1, canvasHeight = 1;
        float projection[16] = {};
        bool begins = false; // the frame's clear and state come before its first draws
        bool ends = false;   // the frame's last part: GL's state is left as others expect it
        bool pending() const { return begins || ends || !batches.empty(); }
        void execute() override { backend->execute(*this); }
    };

    GLBackend();
    bool init();
    // Draws one invisible run of points in the first frame, so that the driver prepares the point program
    // for drawing then (in the loading screen) and not in the battle frame whose swarm first needs it.
    void warmUpPoints();
    // The scissor's framebuffer pixels: x0, y0, x1, y1.
    static void scissorPixels(const int viewport[4], int canvasWidth, int canvasHeight, const Rect& scissor,
                              int pixels[4]);
    // Runs what the frame being recorded holds so far where GL is current, before a call that must follow
    // it: its draws (`draws`), or its clear as well.
    void runRecorded(bool draws);

    // The executing half: only where GL is current.
    void execute(Frame& frame);
    // Turns a recorded batch into the frame's draws: quads by index, runs of small quads as points.
    void stage(Frame& frame, const Batch& batch);
    void beginGL(Frame& frame);
    void applyScissor(const Frame& frame, const Command& command);
    void draw(const Frame& frame, const Command& command, intptr_t indexOffset);
    // Points are scissored to the viewport at least: their squares may reach past it, triangles never do.
    void applyPointScissor(const Frame& frame, const Command& command);
    // Points the vertex attributes at a vertex of the stream buffer.
    void pointAttributes(int firstVertex);
    void orphanIndices(int indices);
    // Gives the stream buffer a new store of at least `vertices` (and no less than before).
    void orphanBuffer(int vertices);
    void createGL();
    void destroyGL();
    // Texture work, run where GL is current: at once without a render thread, else handed over with a copy
    // of the pixels.
    enum class TextureWork { Create, Replace, Region, Filter, Delete };
    struct TextureJob;
    void textureWork(TextureWork work, uint32_t name, int x, int y, int width, int height,
                     const uint8_t* rgba, bool nearest);
    void textureGL(TextureWork work, uint32_t name, int x, int y, int width, int height, const uint8_t* rgba,
                   bool nearest);

    // Executing half: GL names and state as this backend last set it within the frame.
    uint32_t vertexBuffer_ = 0;
    int bufferVertices_ = 0;
    int bufferUsed_ = 0;
    uint32_t indexBuffer_ = 0;
    int indexCapacity_ = 0;
    int indicesUsed_ = 0;
    uint32_t boundProgram_ = 0;
    uint32_t boundTexture_ = 0;
    bool blendEnabled_ = true;
    BlendFunc boundBlend_{0, 0};
    std::vector<uint32_t> projectionSet_;
    std::vector<uint8_t> readRow_;
    // What the batches of the frame being drawn become: its draws, their vertices and indices, its points.
    std::vector<Command> commands_;
    std::vector<Vertex> staged_;
    std::vector<uint16_t> stagedIndices_;
    std::vector<PointSprite> stagedPoints_;
    std::unique_ptr<PointSprites> points_; // its GL objects belong to the executing half, its sizes to both
    // GL's viewport as the executing half last read it, for frames recorded without a pinned one.
    mutable std::mutex seenMutex_;
    int seenViewport_[4] = {0, 0, 0, 0};
    // The figures of the frame being drawn, read by the recording half once it is drawn.
    std::atomic<int> drawCalls_{0}, pointSprites_{0};

    // Set once by init, read by both halves.
    uint32_t whiteTexture_ = 0;
    int maxTextureSize_ = 0;

    // Recording half.
    Frame frames_[2];
    int recording_ = 0; // the frame record being filled; the other may be in flight
    int canvasWidth_ = int(kCanvasWidth), canvasHeight_ = int(kCanvasHeight);
    int viewport_[4] = {0, 0, 0, 0};
    bool fixedViewport_ = false;
    bool warnedUnlinked_ = false; // said once, not every frame
    bool pointSpritesEnabled_ = true;
    bool pointsWarmed_ = false;
    bool warmingUp_ = false;
    // Texture names made ahead, handed out by createTexture.
    static constexpr int kNamesAtOnce = 32;
    std::vector<uint32_t> freeNames_;
};

} // namespace plat
