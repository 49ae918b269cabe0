/*
 * Keeps a copy of the draws it is handed, vertices included, until the next beginFrame empties the
 * list; the count of frames begun goes on rising.
 */
#include "plat/RecordingBackend.h"

namespace plat {

void RecordingBackend::beginFrame(int canvasWidth, int canvasHeight) {
    draws_.clear();
    ++framesBegun_;
}

void RecordingBackend::drawTriangles(const DrawState& state, const Rect* scissor, const Vertex* vertices,
                                     int count) {
    Draw draw;
    draw.state = state;
    draw.hasScissor = scissor != nullptr;
    if (scissor) draw.scissor = *scissor;
    draw.vertices.assign(vertices, vertices + count);
    draws_.push_back(std::move(draw));
}

} // namespace plat
