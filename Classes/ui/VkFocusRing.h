#pragma once
// The ring drawn around the focused button: a warm gold outline with a soft glow that breathes, kept on the
// button's canvas rectangle every frame while the button stays pressable. It lives in the scene above every
// layer; VkFocus makes it on the first key press.

#include "plat/Node.h"
#include "plat/Ref.h"
#include "plat/Renderer.h"

#include <vector>

class VkFocusRing : public plat::Node {
public:
    static constexpr int kZOrder = 100000;
    static constexpr float kLineWidth = 4;
    static constexpr float kGlowWidth = 9;
    static constexpr float kMargin = 4;
    static constexpr float kCornerRadius = 10;

    static VkFocusRing* create() { return plat::makeAutoreleased<VkFocusRing>(); }
    // The ring of the scene, made and added on first use.
    static VkFocusRing* of(plat::Node* scene);

    void setTarget(plat::Node* node, const plat::Rect& canvasRect);
    plat::Node* getTarget() const { return target.get(); }
    const plat::Rect& getRect() const { return rect; }
    void setShown(bool value) { shown = value; }
    bool isShown() const { return shown; }

    void onEnter() override;
    void update(float dt) override;
    void draw(plat::Renderer& renderer, const plat::Affine& toWorld) override;

protected:
    VkFocusRing() = default;
    friend struct plat::Creation;

private:
    // One band of the ring between two offsets from the rectangle, colours fading from inner to outer.
    void addBand(float inner, float outer, plat::Color4B innerColor, plat::Color4B outerColor);

    plat::RefPtr<plat::Node> target;
    plat::Rect rect;
    bool shown = false;
    float clock = 0;
    std::vector<plat::Vertex> vertices;
};
