#pragma once
// Every projectile of the battle, the player's and the enemies': a node with a damage value that moves itself
// in its per-frame step, leaves the battle when it flies off the canvas and reacts to a hit in explode().
// Which side a shot is on is decided by the gun that adds it to one of the battle layer's shot lists. The
// family's own create() goes through ShotPool, which rebuilds a finished shot's memory and hands back its
// look.

#include "base/VkValue.h"

#include "plat/Node.h"
#include "plat/Types.h"

#include <string_view>

class ShotPool;
class VkSpriteX;

class ShotNode : public plat::Node {
public:
    static ShotNode* create();
    ~ShotNode() override;

    // The hit reaction of the kind; the plain shot has none. Once a shot is dead it does nothing more.
    virtual void explode() {}

    // A new look from the SPX resource id playing action (from frame 0) at the shot's origin, added as a
    // child; an unknown id leaves the shot without a look (it then collides as a point).
    void setSprite(std::string_view id, int action);
    VkSpriteX* getSprite() const { return sprite.get(); }

    // Marks the shot dead once it lies more than 10 units outside the canvas.
    void checkDispear();
    // Marks the shot dead once it lies more than 100 units outside the canvas: the last word for the kinds
    // whose own rules may never end their flight.
    void checkFarAway();

    // Collision rectangle 0 of the look's current frame, moved by the shot's position; without one, an empty
    // rectangle at the shot's position.
    plat::Rect getCollisionRect() const;
    // The width of collision rectangle 0 of the current frame (0 without one).
    float getCollisionWidth() const;

    VkValue* getDamage() { return &damage; }
    float getSpeed() const { return speed; }
    void setSpeed(float s) { speed = s; }
    float getAcceleration() const { return acceleration; }
    void setAcceleration(float a) { acceleration = a; }

protected:
    ShotNode();
    friend struct plat::Creation;
    friend class ShotPool;
    bool init() override;
    // A pooled shot gives its memory and its look back to its pool instead of being freed.
    void onLastRelease() override;

    // One step along a heading at the current speed: each product is taken in double precision and rounded to
    // float.
    void moveAlong(float angle, float dt);
    // Loads a look of the kind's own when the shot enters the scene (nothing when it already has one).
    void loadOwnSprite(const char* id, float spriteScale, bool stepTwice);

    VkValue damage; // held in the shot itself: one allocation fewer for each of the battle's many shots
    float speed = 0;
    float acceleration = 0;
    plat::RefPtr<VkSpriteX> sprite;

private:
    // The look for an id: the kept one made new over that id's data, or a new one.
    plat::RefPtr<VkSpriteX> lookFor(std::string_view id);

    // The pool this shot came from (none for a shot made outside it) and the look it handed over for reuse.
    ShotPool* pool = nullptr;
    plat::RefPtr<VkSpriteX> spareLook;
};
