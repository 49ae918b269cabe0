/*
 * On entry, sets up the backdrop and the witch, then picks what to show on top from a saved
 * tutorial stage. Stage 0 runs the first equipment tutorial, stage 1 the second, and any other
 * value opens the preparation screen. Each tutorial visit raises the stage by one, so the sequence
 * is 0, 1, 2 and then stays at 2.
 */
#include "app/LevelSelectScene.h"

#include "engine/resource/ResourcesManager.h"
#include "engine/xml/VkXml.h"
#include "menu/PrepareLayer.h"
#include "menu/TeacherZhuangBei.h"
#include "menu/TeacherZhuangBeiJieShao.h"
#include "module/bone2d/node/BonySprite.h"
#include "plat/LayerGradient.h"
#include "plat/Log.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayerManager.h"

namespace {
constexpr int kIntroductionStackZ = 11;
} // namespace

bool LevelSelectScene::init() {
    return plat::Scene::init();
}

void LevelSelectScene::onEnter() {
    plat::Scene::onEnter();
    plat::log("scene: LevelSelectScene");
    addChild(plat::LayerGradient::create(plat::Color4B{169, 102, 102, 255}, plat::Color4B{103, 46, 51, 255}),
             -1);
    // When the skeleton cannot be had, the scene goes on without the witch.
    if (BonySprite* witch = ResourcesManager::getInstance()->getSpine2D("monv")) {
        witch->setPlayAnimationOnce(true);
        witch->setAnimation("appear");
        witch->setPosition(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2);
        addChild(witch);
    }

    // The first two visits show the equipment tutorials; the stage is moved on before each one runs.
    VkEventSaver* store = VkEventSaver::getInstance();
    const int stage = VkXml::sharedXml()->duQvShuJv(EventKey::kPrepareTutorialStage);
    if (stage == 0) {
        // Saving before the tutorial runs means that leaving it half-way does not bring it back on
        // the next visit.
        store->setEventValue(EventKey::kPrepareTutorialStage, 1);
        store->save();
        TeacherZhuangBei* tutorial = TeacherZhuangBei::create();
        addChild(tutorial);
        tutorial->runXinShouYinDao();
    } else if (stage == 1) {
        store->setEventValue(EventKey::kPrepareTutorialStage, 2);
        store->save();
        // This stack is added with nothing pushed on it, before the tutorial is created and run,
        // and at its own z instead of the default used for the preparation stack.
        addChild(VkUILayerManager::create(), kIntroductionStackZ);
        TeacherZhuangBeiJieShao* tutorial = TeacherZhuangBeiJieShao::create();
        addChild(tutorial);
        tutorial->runXinShouYinDao();
    } else {
        VkUILayerManager* stack = VkUILayerManager::create();
        addChild(stack);
        stack->pushLayer(PrepareLayer::create());
    }
}
