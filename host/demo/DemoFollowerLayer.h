#pragma once
// A layer whose bright star follows a held touch: it jumps to where the touch begins, tracks its moves and
// stays where the touch ends.

#include "plat/Layer.h"

namespace plat {

class Sprite;

class DemoFollowerLayer : public Layer {
public:
    static DemoFollowerLayer* create();
    bool init() override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Sprite* getFollower() const { return follower_; }

protected:
    friend struct Creation;
    DemoFollowerLayer() = default;

private:
    // Back to the resting size once no touch holds the star.
    void settle();
    // A child of this layer, which holds it through its children: a plain pointer never outlives it.
    Sprite* follower_ = nullptr;
};

} // namespace plat
