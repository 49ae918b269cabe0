/*
 * Draws a plain rectangle, by default canvas-sized, whose shorter init forms fill in defaults for
 * the one taking a size, and whose draw asks cornerColors for the four colours, the step
 * LayerGradient replaces to shade the same quad.
 */
#include "plat/LayerColor.h"

#include "plat/Director.h"

namespace plat {

LayerColor* LayerColor::create() {
    return makeAutoreleased<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color) {
    return makeAutoreleased<LayerColor>(color);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return makeAutoreleased<LayerColor>(color, width, height);
}

bool LayerColor::init() {
    return init(Color4B{0, 0, 0, 0});
}

bool LayerColor::init(const Color4B& color) {
    const Size canvas = Director::getInstance().getWinSize();
    return init(color, canvas.width, canvas.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    Layer::init();
    color_ = Color3B{color.r, color.g, color.b};
    // Alpha becomes the node's opacity, which cornerColors puts back into each vertex.
    opacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::cornerColors(Color4B (&corners)[4]) const {
    const Color4B c{color_.r, color_.g, color_.b, opacity_};
    for (Color4B& corner : corners)
        corner = c;
}

void LayerColor::draw(Renderer& renderer, const Affine& toWorld) {
    Color4B corners[4];
    cornerColors(corners);
    const float w = contentSize_.width, h = contentSize_.height;
    // Corner colours arrive in the order bottom left, bottom right, top left, top right, which
    // LayerGradient's version keeps too.
    const Vertex bl{0, 0, corners[0]}, br{w, 0, corners[1]}, tl{0, h, corners[2]}, tr{w, h, corners[3]};
    quad_[0] = bl;
    quad_[1] = br;
    quad_[2] = tl;
    quad_[3] = tl;
    quad_[4] = br;
    quad_[5] = tr;
    DrawState state;
    state.program = getShaderProgram();
    state.blend = blend_;
    renderer.submit(state, toWorld, quad_, 6);
}

} // namespace plat
