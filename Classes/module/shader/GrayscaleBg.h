#pragma once
// One solid, untextured rectangle over the whole canvas, used to dim the battle behind the pause menu. The
// opacity byte is drawn complemented: alpha = 1 - opacity / 255, so 255 draws nothing and 0 is opaque.

#include "plat/Node.h"
#include "plat/Renderer.h"

class GrayscaleBg : public plat::Node {
public:
    static GrayscaleBg* create() { return plat::makeAutoreleased<GrayscaleBg>(); }
    bool init() override;

    // Colour and opacity come from the node (setColor, getColor, setOpacity, getOpacity).
    bool isOpacityModifyRGB() const { return false; }
    void setOpacityModifyRGB(bool) {}
    const plat::Rect& getArea() const { return area; }
    // The alpha the rectangle is drawn with.
    float getDrawAlpha() const { return 1.0f - getOpacity() / 255.0f; }

    void onEnter() override;
    void draw(plat::Renderer& renderer, const plat::Affine& toWorld) override;

protected:
    GrayscaleBg() = default;
    friend struct plat::Creation;

private:
    plat::Rect area{0, 0, plat::kCanvasWidth, plat::kCanvasHeight};
    plat::Vertex quad[6];
};
