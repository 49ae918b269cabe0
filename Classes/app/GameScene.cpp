/*
 * Builds a battle when the scene enters, connects its layers, and relays commands between them
 * while it runs. The HUD's pause, bomb and shield buttons call back into the scene, which passes
 * them on to the battle layer or opens the pause menu. Two separate holds, the pause menu's and
 * the tutorial lesson's, are merged into one frozen state for the map and the battle. The layers
 * are made on entry and not in init, so the getters return null before that.
 */
#include "app/GameScene.h"

#include "base/Global.h"
#include "battle/BattleLayer.h"
#include "battle/EnemyCreater.h"
#include "battle/MapLayer.h"
#include "engine/xml/VkXml.h"
#include "menu/GameMenuLayer.h"
#include "menu/ScreenFlow.h"
#include "menu/TeacherBattle.h"
#include "menu/UILayer.h"
#include "module/shader/GrayscaleBg.h"
#include "plat/Director.h"
#include "plat/Log.h"
#include "save/EventKeys.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayerManager.h"

namespace {
constexpr int kLayerStackZ = 9999;
constexpr int kTutorialZ = 1;
constexpr int kGrayZ = 500;
constexpr uint8_t kGrayOpacity = 180;
} // namespace

// Defined here, where the layer classes are complete, because the header only forward-declares the
// types its RefPtr members hold and release.
GameScene::GameScene() = default;
GameScene::~GameScene() = default;

GameScene* GameScene::running() {
    // The cast gives null both when another kind of scene is running and when there is none, so
    // callers must check the result.
    return dynamic_cast<GameScene*>(plat::Director::getInstance().getRunningScene());
}

bool GameScene::init() {
    plat::log("create-------------");
    return plat::Scene::init();
}

void GameScene::onEnter() {
    plat::Scene::onEnter();
    entered_ = true;
    // The flag follows the scene that runs, not every battle scene made: one made and dropped says nothing.
    Global::instance()->setisInGame(true);
    plat::log("scene: GameScene");

    // The layers enter as they are added; the battle layer loads the store when it enters, so the keys
    // below are written after it.
    plat::log("------------111111111");
    mapLayer_ = MapLayer::create();
    if (mapLayer_) addChild(mapLayer_.get(), 0);
    plat::log("------------222222222");
    battleLayer_ = BattleLayer::create();
    if (battleLayer_) addChild(battleLayer_.get(), 0);
    plat::log("------------333333333");
    // The stack is made before the wiring, which hands it to the HUD, but joins the scene only
    // after the other layers.
    layerManager_ = VkUILayerManager::create();
    uiLayer_ = UILayer::create();
    // Wiring needs all the layers to exist, and comes before the HUD is added so that the HUD has
    // its player, stack and commands by the time it enters. The map and the battle have already
    // entered by then.
    wireLayers();
    if (uiLayer_) addChild(uiLayer_.get(), 0);
    plat::log("------------444444444");
    addChild(layerManager_.get(), kLayerStackZ);
    plat::log("------------55555555555");

    VkEventSaver* store = VkEventSaver::getInstance();
    // Both tutorial flags start each battle at 0; the battle flag goes back to 1 only in the
    // first-battle branch below.
    store->setEventValue(EventKey::kTutorialBattle, 0);
    store->setEventValue(EventKey::kTutorialProtection, 0);
    // A first battle quit half-way leaves its drop script behind; only the tutorial below starts it again.
    store->setEventValue(EventKey::kTutorialDrops, 0);
    if (VkXml::sharedXml()->duQvShuJv(EventKey::kBattleTutorialShown) == 0) {
        // Marked as shown and saved before the tutorial starts, not when it ends, so a first
        // battle quit half-way still counts as shown.
        store->setEventValue(EventKey::kBattleTutorialShown, 1);
        store->setEventValue(EventKey::kTutorialBattle, 1);
        store->save();
        TeacherBattle* tutorial =
            TeacherBattle::create(battleLayer_.get(), mapLayer_.get(), uiLayer_.get(), layerManager_.get());
        if (tutorial) {
            // The tutorial gets callbacks for freezing and for reading the pause state, so its
            // hold stays apart from the pause menu's. They must be set before the tutorial is run
            // below.
            tutorial->setLessonHold([this](bool frozen) { setLessonFreeze(frozen); });
            tutorial->setPausedQuery([this] { return paused_; });
            addChild(tutorial, kTutorialZ);
            tutorial->runXinShouYinDao();
        }
    }

    // Only the pause hold is cleared here; a lesson hold the tutorial has just taken stays in
    // force.
    paused_ = false;
    grayBg_ = GrayscaleBg::create();
    grayBg_->setColor(plat::Color3B{0, 0, 0});
    grayBg_->setOpacity(kGrayOpacity);
    grayBg_->setPosition(0, 0);
    // The overlay is made once and kept hidden; pausing and returning only switch its visibility.
    grayBg_->setVisible(false);
    addChild(grayBg_.get(), kGrayZ);
    plat::log("GameScene::onEnter done");
}

void GameScene::wireLayers() {
    if (battleLayer_) {
        battleLayer_->setHud(uiLayer_.get());
        battleLayer_->setResultsMove([] { ScreenFlow::show(ScreenFlow::Screen::Results); });
        if (EnemyCreater* spawner = battleLayer_->getEnemyCreater()) spawner->setMapLayer(mapLayer_.get());
        if (mapLayer_) mapLayer_->setBattle(battleLayer_.get());
    }
    if (!uiLayer_) return;
    uiLayer_->setPlayer(battleLayer_ ? battleLayer_->getPlayer() : nullptr);
    uiLayer_->setLayerManager(layerManager_.get());
    // These commands capture the scene by plain pointer, so they must not be called after it is
    // destroyed.
    uiLayer_->setPauseCommand([this] { gamePause(); });
    uiLayer_->setBombCommand([this] { shiFangDaZhao(); });
    uiLayer_->setShieldCommand([this] { addPlayerBaoHuZhao(); });
}

void GameScene::onExit() {
    entered_ = false;
    Global::instance()->setisInGame(false);
    gameMenu_.reset();
    plat::Scene::onExit();
}

void GameScene::applyFreeze() {
    // Either hold is enough. If the menu closes while a lesson still holds the battle, false ||
    // true keeps both layers frozen. Change a hold only together with a call to this method, or
    // the layers keep their old state.
    const bool frozen = paused_ || lessonFrozen_;
    if (mapLayer_) mapLayer_->setIsPauseUpdate(frozen);
    if (battleLayer_) battleLayer_->setIsPauseUpdate(frozen);
}

void GameScene::gamePause() {
    // One pause menu at a time: the open menu takes every touch, and the foreground step checks the flag.
    if (paused_) return;
    // Set before the menu is made, so a second call returns early instead of pushing another menu.
    paused_ = true;
    applyFreeze();
    gameMenu_ = GameMenuLayer::create();
    // The return command is set before the push, so the menu can already report back when it goes
    // on the stack.
    if (gameMenu_) gameMenu_->setReturnCommand([this] { gameReturn(); });
    if (layerManager_) layerManager_->pushLayer(gameMenu_.get());
    if (grayBg_) grayBg_->setVisible(true);
}

void GameScene::gameReturn() {
    paused_ = false;
    applyFreeze();
    if (grayBg_) grayBg_->setVisible(false);
    // Releases only the scene's own reference; nothing is popped from the layer stack here.
    gameMenu_.reset();
}

void GameScene::setLessonFreeze(bool frozen) {
    lessonFrozen_ = frozen;
    applyFreeze();
}

void GameScene::shiFangDaZhao() {
    if (battleLayer_) battleLayer_->enemyQuanSi();
}

void GameScene::addPlayerBaoHuZhao() {
    if (battleLayer_) battleLayer_->addBaoHuZhao();
}

void GameScene::setGameJinDu(int jinDu) {
    if (uiLayer_) uiLayer_->setJinDu(jinDu);
}
