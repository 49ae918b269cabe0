#pragma once
// A backend without GL that keeps every draw it receives, for tests to inspect.

#include "plat/Renderer.h"

#include <vector>

namespace plat {

class RecordingBackend : public RenderBackend {
public:
    struct Draw {
        DrawState state;
        bool hasScissor = false;
        Rect scissor;
        std::vector<Vertex> vertices;
    };

    void beginFrame(int canvasWidth, int canvasHeight) override;
    void drawTriangles(const DrawState& state, const Rect* scissor, const Vertex* vertices,
                       int count) override;
    // Hands out increasing handles so tests can tell textures apart.
    uint32_t createTexture(int width, int height, const uint8_t* rgba) override { return ++lastTexture_; }

    // Draws since the last beginFrame (or clear).
    const std::vector<Draw>& draws() const { return draws_; }
    void clear() { draws_.clear(); }
    int framesBegun() const { return framesBegun_; }

private:
    std::vector<Draw> draws_;
    uint32_t lastTexture_ = 0;
    int framesBegun_ = 0;
};

} // namespace plat
