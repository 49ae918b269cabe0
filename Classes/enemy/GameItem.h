#pragma once
// A power item: it drifts and bounces inside the canvas until the witch touches it, then gives its kind's
// effect (a weapon level, a missile salvo, a bomb or shield charge, or full health).

#include "enemy/MoveItem.h"

#include "plat/Types.h"

class VkSpriteX;
namespace plat {
class Sprite;
}

// The item kinds, numbered as the drops and the tutorial's script give them.
enum ItemKind : int {
    kItemScatter = 1,
    kItemDispers = 2,
    kItemPumpkin = 3,
    kItemTrack = 4,
    kItemMissiles = 5,
    kItemBomb = 6,
    kItemHealth = 7,
    kItemShield = 8,
    kItemKindLast = kItemShield
};

class GameItem : public MoveItem {
public:
    static GameItem* create() { return plat::makeAutoreleased<GameItem>(); }
    ~GameItem() override;

    // The kind and its look; called right after create(), before the item enters the scene.
    void setType(int kind);
    int getType() const { return kind; }

    // The pickup test: on touching the player's hit box the effect is given and the item is done.
    bool checkCollide();
    // The kind's effect.
    void getItem();
    // One drift step, bouncing off the canvas edges.
    void randomMove();

    void assoilMissile();
    void assoilLaser();
    void fullLife();
    void noHurt();

    void onEnter() override;
    void doUpdate(float dt) override;

    float getDriftX() const { return driftX; }
    float getDriftY() const { return driftY; }
    void setDrift(float dx, float dy) {
        driftX = dx;
        driftY = dy;
    }
    VkSpriteX* getSprite() const { return sprite.get(); }

    // Damage of each missile of the salvo.
    static constexpr float kMissileDamage = 250;

protected:
    GameItem();
    friend struct plat::Creation;

    int kind = 0;
    plat::RefPtr<VkSpriteX> sprite;
    // The extra picture of the bomb and shield items, drawn over the sprite.
    plat::RefPtr<plat::Sprite> picture;
    float driftX = 0;
    float driftY = 0;
    bool entered = false;
};
