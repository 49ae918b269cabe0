#include "app/GalleryScene.h"

#include "app/GalleryCatalog.h"
#include "app/GalleryLayer.h"
#include "app/script/GameScriptBindings.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/xdf/XDFModule.h"

GalleryScene::GalleryScene() = default;
GalleryScene::~GalleryScene() = default;

void GalleryScene::loadContent() {
    GameScriptBindings::open();
    // The menu content only: the battle scripts of "r3" and the event store are not needed to look at art.
    XDFModule::package("r2");
    XDFModule::runScript("lib.lua");
    XDFModule::runScript("load_menu.lua");
}

bool GalleryScene::init() {
    if (!plat::Scene::init()) return false;
    loadContent();
    GalleryCatalog catalog;
    catalog.collect(*ResourcesManager::getInstance());
    layer_ = GalleryLayer::create(catalog.getSteps());
    if (!layer_) return false;
    addChild(layer_.get());
    return true;
}
