#include "ui/VkFocusRing.h"

#include "ui/VkButton.h"

#include <algorithm>
#include <cmath>

namespace {
const char* const kRingName = "VkFocusRing";
// Points per rounded corner of the ring's outline.
constexpr int kCornerSteps = 6;
constexpr float kPi = 3.14159265f;

// The outline of the rectangle grown by `offset`, with round corners, counter-clockwise from the top right.
std::vector<plat::Vec2> outline(const plat::Rect& r, float offset, float radius) {
    const float grown = radius + offset;
    const plat::Vec2 centres[4] = {{r.getMaxX() - radius, r.getMaxY() - radius},
                                   {r.getMinX() + radius, r.getMaxY() - radius},
                                   {r.getMinX() + radius, r.getMinY() + radius},
                                   {r.getMaxX() - radius, r.getMinY() + radius}};
    std::vector<plat::Vec2> points;
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= kCornerSteps; ++i) {
            const float angle = (float(corner) + float(i) / kCornerSteps) * kPi * 0.5f;
            points.push_back(
                {centres[corner].x + grown * std::cos(angle), centres[corner].y + grown * std::sin(angle)});
        }
    return points;
}
} // namespace

VkFocusRing* VkFocusRing::of(plat::Node* scene) {
    if (!scene) return nullptr;
    for (plat::Node* child : scene->getChildren())
        if (auto* ring = dynamic_cast<VkFocusRing*>(child)) return ring;
    VkFocusRing* ring = create();
    if (!ring) return nullptr;
    ring->setName(kRingName);
    scene->addChild(ring, kZOrder);
    return ring;
}

void VkFocusRing::setTarget(plat::Node* node, const plat::Rect& canvasRect) {
    target = node;
    rect = canvasRect;
}

void VkFocusRing::onEnter() {
    plat::Node::onEnter();
    scheduleUpdate();
}

void VkFocusRing::update(float dt) {
    clock += dt;
    // A button that closed, hid or was disabled takes the focus with it; the next key finds a new one.
    auto* button = dynamic_cast<VkButton*>(target.get());
    if (target && (target->getParent() == nullptr || (button && !button->isPressable()))) target.reset();
    if (!button) return;
    // Screens slide: the ring follows its button's rectangle.
    plat::Rect local;
    if (!button->getTouchRect(local)) return;
    const plat::Vec2 a = button->convertToWorldSpace(local.origin);
    const plat::Vec2 b = button->convertToWorldSpace(plat::Vec2(local.getMaxX(), local.getMaxY()));
    rect = plat::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void VkFocusRing::addBand(float inner, float outer, plat::Color4B innerColor, plat::Color4B outerColor) {
    const float radius = std::min({kCornerRadius, rect.size.width * 0.5f, rect.size.height * 0.5f});
    const std::vector<plat::Vec2> in = outline(rect, inner, radius), out = outline(rect, outer, radius);
    for (size_t i = 0; i < in.size(); ++i) {
        const size_t j = (i + 1) % in.size();
        const plat::Vertex a{in[i].x, in[i].y, innerColor}, b{in[j].x, in[j].y, innerColor},
            c{out[i].x, out[i].y, outerColor}, d{out[j].x, out[j].y, outerColor};
        vertices.insert(vertices.end(), {a, b, c, c, b, d});
    }
}

void VkFocusRing::draw(plat::Renderer& renderer, const plat::Affine& toWorld) {
    if (!shown || !target || rect.size.width <= 0 || rect.size.height <= 0) return;
    // The glow breathes once a second, so the focus catches the eye without flashing.
    const float breath = 0.5f + 0.5f * std::sin(clock * 2 * kPi);
    const auto glowAlpha = uint8_t(110 + 90 * breath);
    const plat::Color4B gold{255, 214, 92, 255}, light{255, 246, 200, 255};
    const plat::Color4B glow{255, 190, 60, glowAlpha}, clear{255, 170, 40, 0};
    vertices.clear();
    addBand(kMargin, kMargin + kLineWidth * 0.5f, light, gold);
    addBand(kMargin + kLineWidth * 0.5f, kMargin + kLineWidth, gold, gold);
    addBand(kMargin + kLineWidth, kMargin + kLineWidth + kGlowWidth, glow, clear);
    addBand(kMargin - kGlowWidth * 0.5f, kMargin, clear, glow);
    plat::DrawState state;
    state.blend = plat::BlendFunc{plat::blend::SRC_ALPHA, plat::blend::ONE_MINUS_SRC_ALPHA};
    // The ring is placed in canvas units: the scene it hangs from draws at the canvas origin.
    renderer.submit(state, toWorld, vertices.data(), int(vertices.size()));
}
