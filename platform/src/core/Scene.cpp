/*
 * Makes autoreleased nodes that init anchors at (0, 0) and gives the window's size.
 */
#include "plat/Scene.h"

#include "plat/Director.h"

namespace plat {

Scene* Scene::create() {
    return makeAutoreleased<Scene>();
}

bool Scene::init() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace plat
