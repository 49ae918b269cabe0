#pragma once
// The keyboard and gamepad focus of the running scene: the button a key press would press, moved between
// the buttons of the screen on top with the arrows and drawn as a glowing ring (VkFocusRing). The screen on
// top is the topmost layer of the scene's layer stacks (the stack drawn last first) that has a pressable
// button or menu item, unless a layer above it shields touches: such a layer (a notice that any tap closes)
// takes the keys' taps where it stands. A scene whose stacks offer nothing falls back to its plain menus.
// The focus acts through the canvas point of the button, so a press is an ordinary touch there: recordings
// and replays see nothing else. The mouse and fingers hide the ring until a key is pressed again.

#include "plat/Types.h"

#include <optional>
#include <vector>

namespace plat {
class Node;
class Scene;
} // namespace plat
class VkUILayer;

class VkFocus {
public:
    struct Target {
        plat::Node* node = nullptr;
        plat::Rect rect; // canvas units
    };

    // The pressable buttons of the screen on top, in reading order (top to bottom, then left to right); the
    // layer they belong to goes to `layer` (null for menu items).
    static std::vector<Target> targets(plat::Scene* scene, VkUILayer** layer = nullptr);
    // The target one step from `from` in the direction (dx, dy), y up: the nearest one that lies that way
    // (within a cone twice as wide as it is deep), a sideways offset counting double; -1 when none does.
    static int nextInDirection(const std::vector<plat::Rect>& rects, int from, int dx, int dy);

    // Shows the ring; the first key press puts it on the screen's default button, later ones move it.
    static void move(int dx, int dy);
    // Where a press acts: the focused button's centre, after putting the focus on the default button when
    // none is focused.
    static std::optional<plat::Vec2> pressPoint();
    // The centre of the top screen's back button, while it can be pressed.
    static std::optional<plat::Vec2> backPoint();
    // Hides the ring (the mouse or a finger is in use); the focus is kept for the next key.
    static void hide();
};
