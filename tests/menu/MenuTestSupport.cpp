/*
 * Starts the game's content once per process, then runs a scene for each test through the shared
 * Director. The content is loaded before the layer stack is created, and the destructor ends the
 * Director so that the next test can begin with a scene of its own. Tests drive time themselves by
 * calling frame() or frames().
 */
#include "MenuTestSupport.h"

#include "ScratchDir.h"
#include "app/GameScreens.h"
#include "app/script/GameScriptBindings.h"
#include "engine/xdf/XDFModule.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "plat/TouchDispatcher.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayerManager.h"

#include <memory>

namespace menutest {

void loadContent() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    if (!plat::Renderer::getInstance().getBackend())
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
    // Static, because the writable path set below goes on pointing into the folder after this
    // call.
    static ScratchDir saves("menu_saves");
    plat::FileUtils::getInstance().setWritablePath(saves.path().string() + "/");
    plat::FileUtils::getInstance().setContentRoot(std::string(BROOM_BINARY_DIR) + "/content");
    GameScriptBindings::open();
    GameScreens::install();
    XDFModule::package("r2");
    XDFModule::runScript("lib.lua");
    XDFModule::runScript("load_menu.lua");
    VkEventSaver::getInstance()->load();
}

TestScene::TestScene() {
    loadContent();
    scene_ = plat::Scene::create();
    stack_ = VkUILayerManager::create();
    scene_->addChild(stack_.get(), 9999);
    plat::Director::getInstance().runWithScene(scene_.get());
    frame();
}

TestScene::~TestScene() {
    plat::Director::getInstance().end();
}

void TestScene::frame() {
    plat::Director::getInstance().mainLoop(kFrame);
}

void TestScene::frames(int n) {
    for (int i = 0; i < n; ++i)
        frame();
}

// Both calls come without a frame between them, so a touch costs no time.
void TestScene::touch(const plat::Vec2& point) {
    plat::TouchDispatcher& touches = plat::Director::getInstance().getTouchDispatcher();
    touches.touchBegan(0, point);
    touches.touchEnded(0, point);
}

} // namespace menutest
