#include "app/StartScene.h"

#include "engine/xml/VkXml.h"
#include "menu/DengLuJiangLi.h"
#include "menu/MainMenuLayer.h"
#include "menu/SaveNoticeLayer.h"
#include "menu/TeacherDengLu.h"
#include "plat/Log.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayerManager.h"

bool StartScene::init() {
    return plat::Scene::init();
}

void StartScene::onEnter() {
    plat::Scene::onEnter();
    plat::log("scene: StartScene");
    if (VkXml::sharedXml()->duQvShuJv(EventKey::kLoginTutorialShown) != 0) {
        VkUILayerManager* stack = VkUILayerManager::create();
        addChild(stack);
        stack->pushLayer(MainMenuLayer::create());
        DengLuJiangLi::showIfDue(stack);
        SaveNoticeLayer::showIfDue(this);
        return;
    }
    // The very first start: the key is written first, so that leaving the tutorial half-way does not bring
    // it back. The tutorial builds its own menu.
    VkEventSaver* store = VkEventSaver::getInstance();
    store->setEventValue(EventKey::kLoginTutorialShown, 1);
    store->save();
    TeacherDengLu* tutorial = TeacherDengLu::create();
    addChild(tutorial);
    tutorial->runXinShouYinDao();
    SaveNoticeLayer::showIfDue(this);
}
