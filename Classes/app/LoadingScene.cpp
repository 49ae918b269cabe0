#include "app/LoadingScene.h"

#include "app/script/GameScriptBindings.h"
#include "engine/xdf/XDFModule.h"
#include "plat/Log.h"
#include "plat/Sprite.h"
#include "plat/Texture2D.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"

bool LoadingScene::init() {
    if (!plat::Scene::init()) return false;
    GameScriptBindings::open();
    static bool logged = false;
    if (!logged) {
        logged = true;
        plat::log("LoadingScene create ...");
    }
    return true;
}

void LoadingScene::onEnter() {
    plat::Scene::onEnter();
    plat::log("LoadingScene::onEnter");

    if (plat::Texture2D* logo = plat::TextureCache::getInstance().addImage("r26/logo.png")) {
        plat::Sprite* sprite = plat::Sprite::createWithTexture(logo);
        sprite->setAnchorPoint(plat::Vec2(0, 0));
        sprite->setPosition(0, 0);
        addChild(sprite);
    }

    VkEventSaver* store = VkEventSaver::getInstance();
    store->load();
    for (const int key : {EventKey::kGoldTotal, EventKey::kBestScore}) {
        if (store->getEventValue(key) < 0) store->setEventValue(key, 0);
    }
    store->save();

    XDFModule::package("r2");
    XDFModule::runScript("lib.lua");
    XDFModule::runScript("load_menu.lua");
    XDFModule::package("r3");
    XDFModule::runScript("move.lua");
}
