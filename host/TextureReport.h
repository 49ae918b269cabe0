#pragma once
// --texture-report: a render backend in front of the real one that watches every textured triangle the game
// draws and keeps, per texture, the largest scale at which its texels reached the canvas. At exit it lists
// every texture drawn, smallest scale first, and names those drawn at less than half their size (their
// pictures hold more than twice the pixels the screen shows) and the cached textures never drawn.
//
// Scale is canvas units per texel along the direction a triangle stretches most, so a picture squeezed in
// one direction only still counts at its full size. Textures are named by their texture-cache key; one that
// is not cached (a label's text, a generated picture) is named by its size.

#include "plat/Renderer.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class TextureReport : public plat::RenderBackend {
public:
    // Below this largest scale a texture is more than twice the size at which it is drawn.
    static constexpr float kHalf = 0.5f;

    // Forwards everything to `inner` (none: measures only).
    explicit TextureReport(std::unique_ptr<plat::RenderBackend> inner);

    // While off, frames are measured but not passed on: a run that does not draw still learns what it
    // would have drawn, without rasterising it.
    void setForwarding(bool forward) { forwarding_ = forward; }

    struct Entry {
        std::string name;
        int width = 0, height = 0;
        float largestScale = 0;
        long long triangles = 0;
    };
    // Every texture drawn so far, smallest largest-scale first.
    std::vector<Entry> entries() const;
    // The report: one line per texture drawn, one per cached texture not drawn, then the summary line
    // "textures: drawn=N under_half=K not_drawn=M not_drawn_kb=X".
    std::string format() const;

    void beginFrame(int canvasWidth, int canvasHeight) override;
    void drawTriangles(const plat::DrawState& state, const plat::Rect* scissor, const plat::Vertex* vertices,
                       int count) override;
    void endFrame() override;
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override;
    void updateTexture(uint32_t name, int width, int height, const uint8_t* rgba) override;
    void deleteTexture(uint32_t name) override;
    void setTextureFilter(uint32_t name, bool nearest) override;
    bool readPixels(int& width, int& height, std::vector<uint8_t>& rgba) override;
    bool hasGLContext() const override;
    int maxTextureSize() const override;

private:
    // The entry of a texture drawn in this frame; looked up by name once per frame, since a texture that is
    // released may leave its address to another.
    Entry& entryFor(const plat::Texture2D* texture);

    std::unique_ptr<plat::RenderBackend> inner_;
    bool forwarding_ = true;
    std::unordered_map<std::string, Entry> entries_;
    std::unordered_map<const plat::Texture2D*, Entry*> frameEntries_;
};
