#pragma once
// The content viewer's screen: a dark backdrop, a caption at the top and one resource in the middle, playing
// one action or animation. A tap anywhere or a few seconds move on to the next step; after the last the list
// starts again.

#include "app/GalleryCatalog.h"

#include "plat/LayerColor.h"

#include <vector>

namespace plat {
class Label;
class Node;
} // namespace plat

class GalleryLayer : public plat::LayerColor {
public:
    // Seconds each step stays when nobody taps.
    static constexpr float kStepSeconds = 2.0f;

    static GalleryLayer* create(std::vector<GalleryStep> steps);
    using plat::LayerColor::init;
    bool init(std::vector<GalleryStep> steps);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(plat::Touch* touch, plat::Event* event) override;

    // Shows the next step that can be shown, wrapping after the last.
    void next();
    // The step on screen, or -1 when nothing could be shown.
    int getCurrentStep() const { return current_; }
    const std::vector<GalleryStep>& getSteps() const { return steps_; }
    // The node of the step on screen (a VkSpriteX or a BonySprite), or null.
    plat::Node* getItem() const { return item_; }
    plat::Label* getLabel() const { return label_; }

protected:
    friend struct plat::Creation;
    GalleryLayer() = default;

private:
    // Puts the step on screen; false (and a log line) when its node cannot be made.
    bool show(int step);
    plat::Node* makeSpx(const GalleryStep& step);
    plat::Node* makeSkeleton(const GalleryStep& step);
    // Scales the item down to fit the free area and centres its bounds there.
    void place(plat::Node* item, const plat::Rect* bounds);
    void restartTimer();

    std::vector<GalleryStep> steps_;
    int current_ = -1;
    plat::Node* item_ = nullptr;   // a child of this layer
    plat::Label* label_ = nullptr; // a child of this layer
};
