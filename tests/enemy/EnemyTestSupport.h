#pragma once
// What the enemy tests share: a running scene with an empty battle layer stepped one 1/60 s frame at a
// time through the director (so the scheduler's per-frame timers run as in the game), and shots and a
// player to put on it.

#include "battle/BattleLayer.h"
#include "weapon/ShotNode.h"

#include "plat/Ref.h"
#include "plat/Scene.h"
#include "plat/Types.h"

#include <gtest/gtest.h>

class PlayerPlane;

namespace enemytest {

inline constexpr float kDt = 1.0f / 60;
inline constexpr float W = plat::kCanvasWidth;
inline constexpr float H = plat::kCanvasHeight;

// A plain shot at p that collides as a point and does `damage`; nobody holds it but the caller.
ShotNode* shotAt(const plat::Vec2& p, float damage);

class EnemyFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame of the game: the battle layer's update pass, then the scheduler's timers and the actions.
    void frames(int n = 1);
    // A player plane at p on the layer with silent guns.
    PlayerPlane* addPlayer(const plat::Vec2& p);
    // Counts the shots of the enemy-shot list of class T that were not there at the last call.
    template <class T> std::vector<T*> newEnemyShots();

    plat::RefPtr<plat::Scene> scene;
    plat::RefPtr<BattleLayer> layer;
    std::vector<plat::RefPtr<ShotNode>> seenShots;
};

template <class T> std::vector<T*> EnemyFixture::newEnemyShots() {
    std::vector<T*> found;
    for (const auto& shot : layer->getEnemyShotList()) {
        bool seen = false;
        for (const auto& old : seenShots)
            seen = seen || old.get() == shot.get();
        if (seen) continue;
        seenShots.push_back(shot);
        if (T* typed = dynamic_cast<T*>(shot.get())) found.push_back(typed);
    }
    return found;
}

} // namespace enemytest
