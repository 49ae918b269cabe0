#pragma once
// The battle scene: the map, the battle and the HUD layers, a layer stack for the pause menu, and the grey
// overlay shown while the battle is paused. The battle's objects reach these layers through the running
// scene, which during a battle is always a GameScene.

#include "plat/Ref.h"
#include "plat/Scene.h"

class MapLayer;
class BattleLayer;
class UILayer;
class VkUILayerManager;
class GameMenuLayer;
class GrayscaleBg;

class GameScene : public plat::Scene {
public:
    static GameScene* create() { return plat::makeAutoreleased<GameScene>(); }
    // The running scene when it is a battle scene, else null.
    static GameScene* running();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Freezes the map and the battle, opens the pause menu on the layer stack and shows the grey overlay.
    void gamePause();
    // Called by the pause menu once it has closed: the battle runs again (unless a lesson holds it).
    void gameReturn();
    // The bomb and the shield of the HUD's buttons.
    void shiFangDaZhao();
    void addPlayerBaoHuZhao();
    // The wave progress shown by the HUD.
    void setGameJinDu(int jinDu);

    bool getIsPaused() const { return paused_; }
    // The battle tutorial's lessons freeze the battle on their own hold: the battle runs only while neither
    // the pause menu nor a lesson holds it.
    void setLessonFreeze(bool frozen);
    bool getIsLessonFreeze() const { return lessonFrozen_; }
    // True between onEnter and onExit: a scene still being built under the old one is not yet running.
    bool getIsEntered() const { return entered_; }

    MapLayer* getMapLayer() const { return mapLayer_.get(); }
    BattleLayer* getBattleLayer() const { return battleLayer_.get(); }
    UILayer* getUILayer() const { return uiLayer_.get(); }
    VkUILayerManager* getLayerManager() const { return layerManager_.get(); }
    GameMenuLayer* getGameMenuLayer() const { return gameMenu_.get(); }
    GrayscaleBg* getGrayscaleBg() const { return grayBg_.get(); }

protected:
    GameScene();
    ~GameScene() override;
    friend struct plat::Creation;

private:
    // Introduces the layers to each other: the battle tells the HUD, leaves for the results board and
    // follows the map; the HUD shows the witch and sends its buttons to this scene.
    void wireLayers();
    // Sets the map's and the battle's pause flags from the two holds.
    void applyFreeze();

    plat::RefPtr<MapLayer> mapLayer_;
    plat::RefPtr<BattleLayer> battleLayer_;
    plat::RefPtr<UILayer> uiLayer_;
    plat::RefPtr<VkUILayerManager> layerManager_;
    plat::RefPtr<GameMenuLayer> gameMenu_;
    plat::RefPtr<GrayscaleBg> grayBg_;
    bool paused_ = false;
    bool lessonFrozen_ = false;
    bool entered_ = false;
};
