/*
 * Each entry adds a new layer stack at a high z and pushes a freshly made score layer onto it once
 * the stack is in the scene.
 */
#include "app/BalanceScene.h"

#include "menu/HighScoreLayer.h"
#include "plat/Log.h"
#include "ui/VkUILayerManager.h"

namespace {
constexpr int kLayerStackZ = 9999;
} // namespace

bool BalanceScene::init() {
    return plat::Scene::init();
}

void BalanceScene::onEnter() {
    plat::Scene::onEnter();
    plat::log("scene: BalanceScene");
    VkUILayerManager* stack = VkUILayerManager::create();
    addChild(stack, kLayerStackZ);
    stack->pushLayer(HighScoreLayer::create());
}
