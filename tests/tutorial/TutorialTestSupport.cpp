/*
 * Gives each tutorial test a running, empty scene over the built content and a fresh save folder.
 * SetUp loads the content on the first test of the process, points writes at the new folder,
 * resets the game state and starts the scene; TearDown undoes the scene and the folder. Input goes
 * straight to the director's touch dispatcher, and frames() advances time in fixed steps.
 */
#include "TutorialTestSupport.h"
#include "app/GameScreens.h"

#include "app/script/GameScriptBindings.h"
#include "base/Global.h"
#include "engine/xdf/XDFModule.h"
#include "engine/xml/VkXml.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/RecordingBackend.h"
#include "plat/Renderer.h"
#include "save/VkEventSaver.h"

#include <memory>

namespace tutorialtest {

namespace {

// Mounts the built content and runs the start-up load list, as the loading scene does.
void loadContentOnce() {
    static bool loaded = false;
    if (loaded) return;
    loaded = true;
    plat::FileUtils::getInstance().setContentRoot(std::string(BROOM_BINARY_DIR) + "/content");
    GameScriptBindings::open();
    XDFModule::package("r2");
    XDFModule::runScript("lib.lua");
    XDFModule::runScript("load_menu.lua");
    VkXml::sharedXml();
}

} // namespace

void TutorialTest::SetUp() {
    if (!plat::Renderer::getInstance().getBackend())
        plat::Renderer::getInstance().setBackend(std::make_unique<plat::RecordingBackend>());
    loadContentOnce();
    saveDir.emplace("broom_tutorial", ScratchDir::Scope::Test);
    plat::FileUtils::getInstance().setWritablePath(saveDir->path().string());
    // The event store is shared by the tests, so it reads again after the path changes, or it
    // would keep the last test's values.
    VkEventSaver::getInstance()->load();
    Global::instance()->resetDatas();
    // The tutorials run on a plain scene here, so no game scene has told the menus where they lead.
    GameScreens::install();
    scene = plat::RefPtr<plat::Scene>(plat::Scene::create());
    plat::Director::getInstance().runWithScene(scene.get());
    frames(1);
}

void TutorialTest::TearDown() {
    // The director ends before the scene and the save folder are released, so its run is over by
    // the time they go.
    plat::Director::getInstance().end();
    scene.reset();
    saveDir.reset();
}

void TutorialTest::frames(int count) {
    for (int i = 0; i < count; ++i)
        plat::Director::getInstance().mainLoop(1.0f / 60);
}

plat::TouchDispatcher& TutorialTest::touches() {
    return plat::Director::getInstance().getTouchDispatcher();
}

void TutorialTest::tap(float x, float y) {
    touches().touchBegan(0, plat::Vec2(x, y));
    touches().touchEnded(0, plat::Vec2(x, y));
}

int TutorialTest::savedValue(int key) {
    VkEventSaver::getInstance()->load();
    return VkEventSaver::getInstance()->getEventValue(key);
}

} // namespace tutorialtest
