#pragma once
// The demonstration scene, made only of platform nodes, shown until the game's first scene exists.

namespace plat {

class Scene;

// A new autoreleased demonstration scene.
Scene* createDemoScene();

} // namespace plat
