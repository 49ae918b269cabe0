/*
 * Fills the canvas with one blended colour, sent as two triangles built anew on each draw from the
 * node's colour and opacity.
 */
#include "module/shader/GrayscaleBg.h"

bool GrayscaleBg::init() {
    setColor(plat::Color3B{0, 0, 0});
    // Because the opacity is complemented, 128 is drawn with alpha 127 / 255, just under half.
    setOpacity(128);
    setContentSize(plat::Size(plat::kCanvasWidth, plat::kCanvasHeight));
    setAnchorPoint(plat::Vec2(0, 0));
    return true;
}

void GrayscaleBg::onEnter() {
    plat::Node::onEnter();
    area = plat::Rect(0, 0, plat::kCanvasWidth, plat::kCanvasHeight);
}

void GrayscaleBg::draw(plat::Renderer& renderer, const plat::Affine& toWorld) {
    const plat::Color3B& rgb = getColor();
    const float alpha = getDrawAlpha();
    // Adding 0.5 rounds to the nearest byte; plain truncation could lose a step when the float
    // product falls slightly short.
    const plat::Color4B color{rgb.r, rgb.g, rgb.b, uint8_t(alpha * 255.0f + 0.5f)};
    const float x0 = area.getMinX(), y0 = area.getMinY(), x1 = area.getMaxX(), y1 = area.getMaxY();
    const plat::Vertex bl{x0, y0, color}, br{x1, y0, color}, tl{x0, y1, color}, tr{x1, y1, color};
    quad[0] = bl;
    quad[1] = br;
    quad[2] = tl;
    quad[3] = tl;
    quad[4] = br;
    quad[5] = tr;
    plat::DrawState state;
    state.blend = plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA};
    renderer.submit(state, toWorld, quad, 6);
}
