#include "plat/Scene.h"

#include "plat/Director.h"

namespace plat {

Scene* Scene::create() {
    auto* scene = new Scene();
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool Scene::init() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

} // namespace plat
