#pragma once
// A slow enemy shot that falls to a bottom line (or is blocked or hits) and bursts into rings of angle shots.

#include "weapon/ShotNode.h"
#include "weapon/ShotPool.h"

#include <string>

class MomChildBullet : public ShotNode {
public:
    static MomChildBullet* create() { return ShotPool::make<MomChildBullet>(); }

    void setBottomLine(float y) { bottomLine = y; }
    float getBottomLine() const { return bottomLine; }
    // The look and action of the ring shots.
    void setChildSprite(const std::string& id, int action) {
        childSpriteId = id;
        childAction = action;
    }
    const std::string& getChildSpriteId() const { return childSpriteId; }
    int getChildAction() const { return childAction; }
    void setRingCount(int n) { ringCount = n; }
    int getRingCount() const { return ringCount; }
    void setVelocity(float vx, float vy) {
        velocityX = vx;
        velocityY = vy;
    }
    float getVelocityX() const { return velocityX; }
    float getVelocityY() const { return velocityY; }

    void doUpdate(float dt) override;
    // Ring k (1 to ringCount) is 21 shots at 0, 0.3 ... 6.0 rad and speed 30 k + 50, all enemy shots.
    void explode() override;

protected:
    MomChildBullet() = default;
    friend struct plat::Creation;

    std::string childSpriteId = "700003";
    int childAction = 0;
    float bottomLine = 0;
    int ringCount = 3;
    float velocityX = 0;
    float velocityY = 100;
};
