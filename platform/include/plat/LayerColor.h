#pragma once
// A layer filled with one solid rectangle of its content size (the whole canvas unless told otherwise), in
// its colour and opacity. Its position is its bottom left corner.

#include "plat/Layer.h"
#include "plat/Renderer.h"

namespace plat {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    bool init() override;
    bool init(const Color4B& color);
    bool init(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color) { return init(color); }
    bool initWithColor(const Color4B& color, float width, float height) { return init(color, width, height); }

    void changeWidth(float width) { setContentSize(Size(width, contentSize_.height)); }
    void changeHeight(float height) { setContentSize(Size(contentSize_.width, height)); }
    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

    void setBlendFunc(const BlendFunc& blendFunc) { blend_ = blendFunc; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const Affine& toWorld) override;

protected:
    friend struct Creation;
    LayerColor() = default;
    // Corner colours in the order bottom-left, bottom-right, top-left, top-right.
    virtual void cornerColors(Color4B (&corners)[4]) const;

private:
    BlendFunc blend_{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
    Vertex quad_[6];
};

} // namespace plat
