#pragma once
// The demonstration scene of the platform, made only of platform nodes: the host's picture tests run it
// under broomdemo, without the game.

namespace plat {

class Scene;

// A new autoreleased demonstration scene.
Scene* createDemoScene();

} // namespace plat
