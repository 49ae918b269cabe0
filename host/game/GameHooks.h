#pragma once
// What the host asks the running game, answered from its scene graph: where a finger picks up the witch,
// where the HUD's buttons are, the keyboard focus of the menus, and the state hash for --stats. Only the game
// program links this file; the host itself and the platform demonstration know nothing of the game.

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
// Where Return or a gamepad's A presses: inside the light of a tutorial that waits for a tap, otherwise the
// focused button of the screen on top.
std::optional<plat::Vec2> pressPoint();
// The centre of the pause menu's resume button while a battle is paused.
std::optional<plat::Vec2> resumePoint();
// Where Return or a gamepad's A presses: inside the light of a tutorial that waits for a tap, otherwise the
// focused button of the screen on top.
std::optional<plat::Vec2> pressPoint();
// The centre of the pause menu's resume button while a battle is paused.
std::optional<plat::Vec2> resumePoint();
// The pad's view of the game.
VirtualPad::Game padGame();
// The run's state hash as sixteen hex digits.
std::string stateHash();
// True while the start scene (the main menu) is the running scene.
bool menuShown();
// True while the loading scene is the running scene.
bool loading();

} // namespace GameHooks
