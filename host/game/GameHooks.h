#pragma once
// What the host asks the running game, answered from its scene graph: where a finger picks up the witch,
// where the HUD's buttons are, and the state hash for --stats. Only the game program links this file; the
// host itself and the platform demonstration know nothing of the game.

#include "VirtualPad.h"

#include "plat/Types.h"

#include <optional>
#include <string>

namespace GameHooks {

// The witch's position on the canvas while a battle runs unpaused and she can be steered; nudged inside her
// grab area off any HUD button she flies over, so the press does not also tap that button.
std::optional<plat::Vec2> grabPoint();
// The centre of the HUD's pause, bomb or shield button on the canvas while a battle runs unpaused.
std::optional<plat::Vec2> buttonPoint(PadAction action);
// The pad's view of the game.
VirtualPad::Game padGame();
// The run's state hash as sixteen hex digits.
std::string stateHash();
// True while the start scene (the main menu) is the running scene.
bool menuShown();

} // namespace GameHooks
