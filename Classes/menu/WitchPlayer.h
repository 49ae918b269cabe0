#pragma once
// The witch of the title screen: she glides in from the left, slowing to a stop, then bobs on her broom
// between two companions while the glow behind her breathes.

#include "plat/Node.h"
#include <cstdint>

class VkSpriteX;
namespace plat {
class Sprite;
}

class WitchPlayer : public plat::Node {
public:
    static WitchPlayer* create() { return plat::makeAutoreleased<WitchPlayer>(); }
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Starts the idle motions of the figure and the two companions.
    void randomMove();
    // One step of the glow's breathing.
    void changeVisiable();

    bool getIsGlideDone() const { return glideDone_; }
    float getGlowOpacity() const { return glowOpacity_; }

protected:
    WitchPlayer();
    ~WitchPlayer() override;
    friend struct plat::Creation;

private:
    void step(float dt);

    bool glideDone_ = false;
    float glideSpeed_ = 25;
    bool glowRising_ = false;
    float glowOpacity_ = 255;
    plat::RefPtr<plat::Sprite> figure_;
    plat::RefPtr<VkSpriteX> companionA_;
    plat::RefPtr<VkSpriteX> companionB_;
    plat::RefPtr<plat::Sprite> glow_;
};
