#pragma once
// A gold coin: an enemy's coin falls slowly and homes in on the witch once she is close below it; a coin of
// the map's rows falls fast and only swerves to her when it passes within 30 units. Coins that miss leave
// once they are below the canvas.

#include "enemy/MoveItem.h"

#include "plat/Types.h"

class VkSpriteX;

class MoneyCoin : public MoveItem {
public:
    static MoneyCoin* create() { return plat::makeAutoreleased<MoneyCoin>(); }
    ~MoneyCoin() override;

    void setKuaiSu(bool b) { fast = b; }
    bool getKuaiSu() const { return fast; }
    // The pickup test: on touching the player the run's money grows by the coin's value and the coin is done.
    bool checkCollide();

    void onEnter() override;
    void doUpdate(float dt) override;

    // What the coin flies to; the battle's player plane on entering. Tests may give their own.
    void setPlayer(PlayerPlane* p);
    PlayerPlane* getPlayer() const { return player.get(); }
    bool getAttracted() const { return attracted; }
    void setAttracted(bool b) { attracted = b; }
    int getValue() const { return value; }
    void setValue(int v) { value = v; }
    float getSpeed() const { return speed; }
    void setSpeed(float s) { speed = s; }
    float getHeading() const { return heading; }
    const plat::Rect& getHitRect() const { return hitRect; }
    VkSpriteX* getSprite() const { return sprite.get(); }

    // The coin's speed never grows beyond this.
    static constexpr float kMaxSpeed = 1200;

protected:
    MoneyCoin();
    friend struct plat::Creation;

    // Held, so that a coin never reads a player plane that has already left the battle.
    plat::RefPtr<PlayerPlane> player;
    bool attracted = false;
    int value = 1;
    plat::Rect hitRect{-5, -5, 10, 10};
    float speed = 90;
    float acceleration = 40;
    float heading = 4.71f;
    plat::RefPtr<VkSpriteX> sprite;
    bool fast = false;
};
