#pragma once
// What both escorts share: the look, the escorted player plane, and the movement that keeps them in a
// station box beside the player, drifting idly inside it and flying back when the player moves away.

#include "plat/Node.h"
#include "plat/Types.h"

#include <string>

class VkSpriteX;

class EscortGuard : public plat::Node {
public:
    ~EscortGuard() override;

    // One movement step: drift inside the station box, or fly back to it.
    void move();
    // The station box (edges included) contains the guard's position.
    bool isNearPlayer() const;
    // One step toward the return point, 0.1 unit per frame faster each frame up to 20.
    void followPlayer();
    // One idle glide step: a new random heading at 1 unit per frame whenever the last glide has stopped.
    void randomMove();

    VkSpriteX* getSprite() const { return sprite.get(); }
    plat::Node* getPlayer() const { return player.get(); }
    // The escorted plane; taken from the battle layer on entering.
    void setPlayer(plat::Node* node) { player = node; }

    bool active = true;
    int charges = 0;
    float timer = 0;
    bool following = false;
    float moveSpeed = 0;
    float moveAngle = 0;
    float stationWidth = 0;
    float stationHeight = 0;

protected:
    EscortGuard();

    // The lower left corner of the station box for a player at p.
    virtual plat::Vec2 stationOrigin(const plat::Vec2& p) const = 0;
    // The point it flies back to for a player at p.
    virtual plat::Vec2 returnPoint(const plat::Vec2& p) const = 0;
    // Where it appears beside a player at p.
    virtual plat::Vec2 startPoint(const plat::Vec2& p) const = 0;

    // Entering the scene: the look, the player and the starting place.
    void enterBattle(const std::string& spriteId);
    // Shows the look's action from its first frame (0 active, 1 recovering).
    void showAction(int action);

    plat::RefPtr<VkSpriteX> sprite;
    plat::RefPtr<plat::Node> player;
    bool entered = false;
};
