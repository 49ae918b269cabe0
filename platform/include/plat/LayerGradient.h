#pragma once
// A colour layer whose colour runs from a start colour to an end colour along a direction vector (by default
// (0, -1): the start colour at the top, the end colour at the bottom). The corners lying furthest back and
// furthest along the vector take the start and end colours exactly.

#include "plat/LayerColor.h"

namespace plat {

class LayerGradient : public LayerColor {
public:
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& vector);

    using LayerColor::init;
    bool init(const Color4B& start, const Color4B& end, const Vec2& vector);
    using LayerColor::initWithColor;
    bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
        return init(start, end, vector);
    }

    void setStartColor(const Color3B& color) { startColor_ = color; }
    const Color3B& getStartColor() const { return startColor_; }
    void setEndColor(const Color3B& color) { endColor_ = color; }
    const Color3B& getEndColor() const { return endColor_; }
    void setStartOpacity(uint8_t opacity) { startOpacity_ = opacity; }
    uint8_t getStartOpacity() const { return startOpacity_; }
    void setEndOpacity(uint8_t opacity) { endOpacity_ = opacity; }
    uint8_t getEndOpacity() const { return endOpacity_; }
    void setVector(const Vec2& vector) { vector_ = vector; }
    const Vec2& getVector() const { return vector_; }

protected:
    friend struct Creation;
    LayerGradient() = default;
    // The node's own colour and opacity scale both ends.
    void cornerColors(Color4B (&corners)[4]) const override;

private:
    Color3B startColor_, endColor_;
    uint8_t startOpacity_ = 255, endOpacity_ = 255;
    Vec2 vector_{0, -1};
};

} // namespace plat
