#pragma once
// The weapon tests' fixture: SPX looks made up for the shot and gun resource ids (known frame counts and
// collision rectangles), and a running scene with an empty battle layer to fire into.

#include "battle/BattleLayer.h"

#include "plat/Ref.h"
#include "plat/Scene.h"
#include "plat/Types.h"

#include <gtest/gtest.h>

#include <string>

class PlayerPlane;

namespace weapontest {

inline constexpr float kDt = 1.0f / 60;

// Registers SPX data under id: `actions` actions of `frames` frames each, every frame with collision
// rectangle 0 of width x height centred on the origin (none when the width is 0).
void registerSprite(const std::string& id, int actions, int frames, int width, int height);
// Every id the shots, guns, escorts and explosions ask for.
void registerWeaponLooks();

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A plain owner node on the battle layer at p, as an enemy or the player carries its guns.
    plat::Node* addOwner(const plat::Vec2& p);
    // A player plane at p on the layer, its own guns silenced.
    PlayerPlane* addPlayer(const plat::Vec2& p);
    // Steps a node's frame update (its children, its own step, removal of dead children) and the actions.
    void step(plat::Node* node, int frames = 1);

    plat::RefPtr<plat::Scene> scene;
    plat::RefPtr<BattleLayer> layer;
};

} // namespace weapontest
