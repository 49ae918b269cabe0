#pragma once
// The base of every enemy of the battle: hit points and hit rectangle, the drop record the battle reads on a
// kill, the hit flash and sparks, the death explosion, and the entry descent and wandering all kinds share.

#include "plat/Node.h"
#include "plat/Types.h"

#include <memory>
#include <string>

class BonySprite;
class Effect;
class ItemDropData;
class ShotNode;
class VkSpriteX;
class VkValue;

class EnemyObj : public plat::Node {
public:
    static EnemyObj* create() { return plat::makeAutoreleased<EnemyObj>(); }
    ~EnemyObj() override;

    // The hit test and the damage: true when the shot hit. Only an enemy inside the view area can be hit.
    virtual bool collideBullet(ShotNode* shot);
    virtual void fire() {}
    // The death explosion, added to the battle layer and its effect list.
    virtual void explode();
    // The hit tint of the kind's looks, and its end.
    virtual void turnBlue() {}
    virtual void turnBack() {}

    // True while the enemy lies in the area where shots may hit it.
    bool isInViewPoint() const;
    // A new wander point in the wander area and a velocity of 0.4 to 0.8 units per frame toward it.
    void randomTermini();
    bool isArrive() const;
    // One wander step.
    void moveToTermini();
    bool isFreeHurt() const { return hurtFreeFrames <= 0; }
    // The hit flash and one spark at p; the battle calls it only while isFreeHurt().
    void addHurtEff(const plat::Vec2& p);
    // The per-frame counters of the spark pause and the tint, run by the scheduler every frame.
    void countTimer(float dt);

    // The entry descent, then wandering: the first step of every kind's frame. True in the frame the
    // descent ends.
    bool moveLogic();

    // Sets the maximum hit points and fills them. A maximum at or below 0 becomes 1 (with a log line), so
    // that every enemy can be destroyed.
    void setMaxHp(float maximum);
    VkValue* getHp() const { return hp.get(); }

    // The drop record the battle reads on a kill; the level loader replaces the enemy's own empty record with
    // the shared row of its kind. Null is ignored.
    void setDropData(ItemDropData* data);
    ItemDropData* getDropData() const { return dropData.get(); }

    int getScore() const { return score; }
    void setScore(int s) { score = s; }
    float getStopLine() const { return stopLine; }
    void setStopLine(float y) { stopLine = y; }
    float getAttackTime() const { return m_attackTime; }
    void setAttackTime(float t) { m_attackTime = t; }
    int getEnemyType() const { return enemyType; }
    void setEnemyType(int t) { enemyType = t; }
    const plat::Rect& getHitRect() const { return hitRect; }
    void setHitRect(const plat::Rect& r) { hitRect = r; }
    bool getIsArrived() const { return arrived; }
    bool getHurtEffectShown() const { return hurtEffectShown; }
    int getHurtFreeFrames() const { return hurtFreeFrames; }
    int getTintFrames() const { return tintFrames; }
    const plat::Vec2& getWanderPoint() const { return wanderPoint; }
    float getWanderVX() const { return wanderVX; }
    float getWanderVY() const { return wanderVY; }
    void setWanderVelocity(float vx, float vy) {
        wanderVX = vx;
        wanderVY = vy;
    }
    void setWanderArea(float width, float height, float offsetY) {
        wanderWidth = width;
        wanderHeight = height;
        wanderOffsetY = offsetY;
    }
    float getWanderWidth() const { return wanderWidth; }
    float getWanderHeight() const { return wanderHeight; }
    float getWanderOffsetY() const { return wanderOffsetY; }
    VkSpriteX* getSprite() const { return sprite.get(); }

    void onEnter() override;
    // A dead enemy neither moves nor fires: its own step, its guns and its looks stop at once, although the
    // parent removes it only at the end of its pass.
    void update(float dt) override;

protected:
    EnemyObj();
    friend struct plat::Creation;
    bool init() override;

    // Adds an effect to the battle layer and to its effect list (to the plain parent outside a battle).
    void addEffect(Effect* effect);
    // One explosion "id" at the enemy's position plus offset, at the given node scale; a frame frequency of 0
    // keeps the look's own.
    void addExplosion(const std::string& id, const plat::Vec2& offset, float scale, float frequency = 0);
    // A new skeleton look "name" playing animation (looping), added as a child at the node scale; null when
    // the skeleton is unknown (the enemy then fights without that look).
    BonySprite* addSkeletonLook(const std::string& name, const std::string& animation, float scale);
    // A new SPX look "id" in the action, added as a child at offset and node scale; null when unknown.
    VkSpriteX* addSpriteLook(const std::string& id, int action, const plat::Vec2& offset, float scale);
    // The hit tint (255, 160, 160) on a look, or its end (255, 255, 255); null is skipped.
    static void tintLook(plat::Node* look, bool hurt);
    // A new gun of the kind's, added as a child at offset.
    template <class Gun> Gun* addGun(const plat::Vec2& offset) {
        Gun* gun = Gun::create();
        if (!gun) return nullptr;
        gun->setPosition(offset);
        addChild(gun);
        return gun;
    }
    // The kind's set-up on first entering the scene (its looks, its guns, a boss's first step).
    virtual void enterScene() {}
    // Whether the battle layer's position moves the hit rectangle as well (true for four of the kinds).
    virtual bool addsLayerOffset() const { return false; }
    // The hit rectangle in the battle layer's space, as the hit test uses it.
    plat::Rect getWorldHitRect() const;

    plat::RefPtr<VkSpriteX> sprite;
    plat::Rect hitRect;
    std::unique_ptr<VkValue> hp;
    bool hurtEffectShown = false;
    int score = 20;
    bool arrived = false;
    float stopLine = 0;
    float wanderVX = 0;
    float wanderVY = 0;
    float wanderOffsetY = -170;
    float wanderWidth = 300;
    float wanderHeight = 150;
    plat::Vec2 wanderPoint;
    plat::RefPtr<ItemDropData> dropData;
    int hurtFreeFrames = 0;
    int tintFrames = 0;
    float m_attackTime = 3.0f;
    int enemyType = -1;
    bool lookLoaded = false;
};
