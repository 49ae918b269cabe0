#pragma once
// Nodes never call GL: they submit triangles with their state, and the renderer transforms them to canvas
// space on the CPU and merges consecutive submissions of equal state into one backend draw.

#include "plat/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class Texture2D;
class ShaderProgram;

// The renderer's own batch vertex, in canvas units (20 bytes, the layout the GL backend streams).
struct Vertex {
    float x = 0, y = 0;
    Color4B color;
    float u = 0, v = 0;
};

struct DrawState {
    Texture2D* texture = nullptr;     // null: untextured
    ShaderProgram* program = nullptr; // null: the built-in position-texture-colour program
    BlendFunc blend;
    bool operator==(const DrawState&) const = default;
};

// Caller-owned vertex arrays with byte strides, so every node can submit the layout it keeps.
// Colours come from colors4B, else colors4F, else constantColor. Vertices form a triangle list.
// Only x and y of each position are read, so records with a z after them work with their stride.
struct VertexView {
    int count = 0;
    const float* positions = nullptr;
    int positionStride = 2 * sizeof(float);
    const float* texCoords = nullptr;
    int texCoordStride = 2 * sizeof(float);
    const uint8_t* colors4B = nullptr;
    int color4BStride = 4;
    const float* colors4F = nullptr;
    int color4FStride = 4 * sizeof(float);
    Color4B constantColor;
};

struct RenderStats {
    int draws = 0;   // submissions, as the game asks for them
    int glDraws = 0; // backend draws after merging
    int vertices = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void beginFrame(int canvasWidth, int canvasHeight) {}
    // scissor: canvas-space rectangle, or null for none.
    virtual void drawTriangles(const DrawState& state, const Rect* scissor, const Vertex* vertices,
                               int count) = 0;
    virtual void endFrame() {}
    // Texture storage; 0 means "no handle" (fine for backends that do not draw pixels).
    virtual uint32_t createTexture(int width, int height, const uint8_t* rgba) { return 0; }
    virtual void updateTexture(uint32_t name, int width, int height, const uint8_t* rgba) {}
    // Replaces a rectangle of a texture's texels (x, y from its top left) with RGBA8 rows, top to bottom.
    virtual void updateTextureRegion(uint32_t name, int x, int y, int width, int height,
                                     const uint8_t* rgba) {}
    virtual void deleteTexture(uint32_t name) {}
    // Nearest or linear sampling of a texture, for the draws from now on.
    virtual void setTextureFilter(uint32_t name, bool nearest) {}
    // The last drawn canvas as RGBA8, rows top to bottom; false when the backend has no pixels.
    virtual bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) { return false; }
    // True when a GL context is current, so shader programs can be compiled for real.
    virtual bool hasGLContext() const { return false; }
    // The longest texture side the backend can hold; 0 when it sets no limit.
    virtual int maxTextureSize() const { return 0; }
    // The side of the shared pages small pictures are packed into (TextureAtlas); 0 keeps every picture
    // alone.
    virtual int texturePageSize() const { return 0; }
    // Where quads drawn under a scissor may be cut to it on the CPU (so they merge with the draws around
    // them): the rectangle as the backend would apply it, in canvas units snapped to its pixel grid. False
    // keeps the scissor as drawing state.
    virtual bool alignScissor(const Rect& canvasRect, Rect& aligned) const { return false; }
};

class Renderer {
public:
    // The process-wide renderer; it lives until the process ends so textures may outlive everything else.
    static Renderer& getInstance();
    Renderer();
    ~Renderer();

    // Installs the backend (dropping the previous one) and registers the built-in program for it.
    void setBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend* getBackend() const { return backend_.get(); }
    // Bumped by every setBackend: a texture handle made under another generation belongs to a gone backend.
    uint32_t getBackendGeneration() const { return generation_; }

    void beginFrame(int canvasWidth, int canvasHeight);
    void endFrame();
    // Sends the pending batch to the backend.
    void flush();

    // Local-space vertices, mapped to canvas space by toWorld.
    void submit(const DrawState& state, const Affine& toWorld, const VertexView& view);
    void submit(const DrawState& state, const Affine& toWorld, const Vertex* vertices, int count);
    // Counts a submission that carries no vertices (a node that asked to draw an empty frame).
    void countEmptyDraw() { ++current_.draws; }

    // Scissor rectangles in canvas units; nested rectangles intersect.
    void pushScissor(const Rect& canvasRect);
    void popScissor();
    const Rect* currentScissor() const { return scissors_.empty() ? nullptr : &scissors_.back(); }

    // The canvas size of the latest beginFrame, in units.
    int getCanvasWidth() const { return canvasWidth_; }
    int getCanvasHeight() const { return canvasHeight_; }

    const RenderStats& lastFrameStats() const { return last_; }
    const RenderStats& currentStats() const { return current_; }

private:
    // How the texture coordinates of one submission map into what the batch samples.
    struct TexMap {
        float u0 = 0, v0 = 0, su = 1, sv = 1;
    };
    // True when a submission under the scissor may be cut to it on the CPU instead of changing GL state.
    bool wantsClipping(const DrawState& state, int count) const;
    // `clipping`: the submission is to be cut to the scissor on the CPU, so it batches as unscissored.
    Vertex* reserve(const DrawState& state, int count, TexMap& map, bool clipping);
    // Cuts the batch's vertices from `start` (upright quads of one colour) to the scissor, or, when they
    // are not all such quads, moves them into a batch of their own drawn with the scissor.
    void clipToScissor(size_t start);

    std::unique_ptr<RenderBackend> backend_;
    uint32_t generation_ = 0;
    std::vector<Vertex> batch_;
    std::vector<Vertex> unclipped_; // a submission that could not be cut, on its way to its own batch
    DrawState batchState_;
    std::vector<Rect> scissors_;
    bool batchHasScissor_ = false;
    Rect batchScissor_;
    RenderStats current_, last_;
    int canvasWidth_ = int(kCanvasWidth), canvasHeight_ = int(kCanvasHeight);
};

// Reads the last drawn canvas back from the backend and writes it as a PNG of the canvas size (one pixel per
// canvas unit, resampled when the window is another size); false (and a log line) on failure. With the GL
// backend call it after Renderer::endFrame and before the window's buffers are swapped.
bool saveCanvasPng(const std::string& path);

} // namespace plat
