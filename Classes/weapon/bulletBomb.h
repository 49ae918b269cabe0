#pragma once
// An explosion or spark that plays one SPX action once and then finishes.

#include "weapon/Effect.h"

#include <string>

class VkSpriteX;

class bulletBomb : public Effect {
public:
    static bulletBomb* create(const std::string& id) { return plat::makeAutoreleased<bulletBomb>(id); }
    ~bulletBomb() override;

    const std::string& getSpriteId() const { return spriteId; }
    // The look, made when the effect enters the scene; null before that or when the id is unknown.
    VkSpriteX* getSprite() const { return sprite.get(); }
    // The look's frame rate, kept until the look is made; without it the look plays at its default rate.
    void setFrameFrequency(float f);

    void onEnter() override;
    // Dead once the look shows its final frame, and at once without a look.
    void doUpdate(float dt) override;

protected:
    bulletBomb();
    friend struct plat::Creation;
    bool init(const std::string& id);

    std::string spriteId;
    plat::RefPtr<VkSpriteX> sprite;
    float frameFrequency = 0;
    bool entered = false;
};
