/*
 * Shades a rectangle from one colour to another along a direction by overriding LayerColor's
 * corner colours, with the node's own colour and opacity multiplied into both ends.
 */
#include "plat/LayerGradient.h"

#include "plat/Director.h"

#include <cmath>

namespace plat {

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    // Pointing down: the start colour is at the top.
    return create(start, end, Vec2(0, -1));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return makeAutoreleased<LayerGradient>(start, end, vector);
}

bool LayerGradient::init(const Color4B& start, const Color4B& end, const Vec2& vector) {
    startColor_ = Color3B{start.r, start.g, start.b};
    endColor_ = Color3B{end.r, end.g, end.b};
    startOpacity_ = start.a;
    endOpacity_ = end.a;
    vector_ = vector;
    // White at full opacity leaves both ends unchanged in scale, since 255 / 255 is 1.
    return LayerColor::init(Color4B{255, 255, 255, 255});
}

void LayerGradient::cornerColors(Color4B (&corners)[4]) const {
    const float length = vector_.length();
    const Vec2 u = length > 0 ? Vec2(vector_.x / length, vector_.y / length) : Vec2(0, -1);
    // Corners of the unit box, projected on the direction: the lowest projection is all start, the highest
    // all end.
    const Vec2 box[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    const float reach = std::fabs(u.x) + std::fabs(u.y);
    auto scale = [](uint8_t channel, uint8_t factor) { return float(channel) * float(factor) / 255.0f; };
    for (int i = 0; i < 4; ++i) {
        // Maps -reach..reach to 0..1. For (0, -1) reach is 1, so the top corners get 0 and the
        // bottom ones 1; for a diagonal (1, 1) the two corners beside it get 0.5.
        const float t = (box[i].x * u.x + box[i].y * u.y + reach) / (2 * reach);
        auto mix = [t](float from, float to) { return uint8_t(std::lround(from + (to - from) * t)); };
        corners[i] = Color4B{mix(scale(startColor_.r, color_.r), scale(endColor_.r, color_.r)),
                             mix(scale(startColor_.g, color_.g), scale(endColor_.g, color_.g)),
                             mix(scale(startColor_.b, color_.b), scale(endColor_.b, color_.b)),
                             mix(scale(startOpacity_, opacity_), scale(endOpacity_, opacity_))};
    }
}

} // namespace plat
