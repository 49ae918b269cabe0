#pragma once
// The battle HUD, above the map and the battle: the score and coin counters that roll toward Global, the
// stage-progress bar with its stars, the floor number, the weapon level with the energy gauge that raises
// it (at level 5 a full gauge fires a free laser instead) and a banner at each level-up, a boss bar while a
// boss fights, and the three touch areas of the battle: pause, bomb (cools for 4.2 s) and shield (cools for
// 4.5 s). Its top is one slim band on a dark plate, so that it reads over any map and over the interlude. It
// updates itself every frame, so freezing the battle does not stop it. Its touch areas act only while no
// layer of the scene's layer stack is open; one touch is tested against all three areas.

#include "base/BattleHud.h"
#include "plat/Layer.h"
#include "plat/Ref.h"

#include <array>
#include <functional>

namespace plat {
class Label;
}
class EnemyObj;
class PlayerPlane;
class StaticSlot;
class VkNumber;
class VkSpriteX;
class VkUILayerManager;

class UILayer : public plat::Layer, public BattleHud {
public:
    static constexpr float kBombCooling = 4.2f;
    static constexpr float kShieldCooling = 4.5f;
    static constexpr int kEnergyMaximum = 180;
    static constexpr int kMaxWeaponLevel = 5;
    // The lowest point of the top of the HUD (its plate, counters, pause button and boss bar): bosses keep
    // their pictures below it.
    static constexpr float kHudBottom = plat::kCanvasHeight - 104;

    static UILayer* create() { return plat::makeAutoreleased<UILayer>(); }
    bool init() override;
    ~UILayer() override;

    void onEnter() override;
    void onExit() override;

    // The stage progress of a new wave (11 per wave step).
    void setJinDu(int jinDu) override;
    // The floor number.
    void setJiCeng(int floor) override;
    // One weapon level more (the start bonus).
    void addUpLv() override;
    // Shows the boss's hit points in the boss bar, or hides the bar when there is no living boss.
    void updateBossBar(const EnemyObj* boss);
    static bool isBoss(const EnemyObj* enemy);

    void doUpdate(float dt) override;
    // The HP and energy gauges, and the level-up when the energy passes the level's threshold.
    void updateSlot();
    // Moves the shown value one step toward the target: by 1000, by 100, then by 1 without passing it.
    static int rollToward(int shown, int target);

    void onTouchesBegan(const std::vector<plat::Touch*>& touches, plat::Event* event) override;
    // A tap on the bomb or the shield button from elsewhere (the tutorial's lessons): the same as a touch,
    // cooling included, and nothing while the button cools.
    void tapBomb();
    void tapShield();

    // --- what the HUD acts on: the battle scene sets them, tests may set their own ---
    void setPlayer(PlayerPlane* plane);
    PlayerPlane* getPlayer() const { return player.get(); }
    void setLayerManager(VkUILayerManager* stack);
    // The scene's layer stack, null when there is none.
    VkUILayerManager* getLayerManager() const;
    // True while a layer of the scene's layer stack is open (not closed by its dead flag).
    bool isMenuOpen() const;
    using Command = std::function<void()>;
    void setPauseCommand(Command command) { pauseCommand = std::move(command); }
    void setBombCommand(Command command) { bombCommand = std::move(command); }
    void setShieldCommand(Command command) { shieldCommand = std::move(command); }
    // The level threshold (the drop table's, 100 past level 5); tests may replace the table.
    using Threshold = std::function<int(int level)>;
    void setThreshold(Threshold threshold) { thresholdOf = std::move(threshold); }
    int getThreshold() const;

    // --- state, for the scene and tests ---
    int getShownScore() const { return shownScore; }
    int getShownCoins() const { return shownCoins; }
    int getLevel() const { return level; }
    bool getIsBombCooling() const { return bombCooling; }
    bool getIsShieldCooling() const { return shieldCooling; }
    const plat::Rect& getPauseRect() const { return pauseRect; }
    const plat::Rect& getBombRect() const { return bombRect; }
    const plat::Rect& getShieldRect() const { return shieldRect; }
    // Replaces the three touch areas (in the layer's coordinates) once the HUD is built; for tests.
    void setTouchAreas(const plat::Rect& pause, const plat::Rect& bomb, const plat::Rect& shield);
    VkNumber* getScoreDisplay() const { return scoreDisplay.get(); }
    VkNumber* getCoinDisplay() const { return coinDisplay.get(); }
    plat::Label* getLevelLabel() const { return levelLabel.get(); }
    plat::Label* getFloorLabel() const { return floorLabel.get(); }
    StaticSlot* getProgressBar() const { return progressBar.get(); }
    StaticSlot* getHpSlot() const { return hpSlot.get(); }
    StaticSlot* getEnergySlot() const { return energySlot.get(); }
    plat::Node* getBossBar() const { return bossBar.get(); }
    StaticSlot* getBossSlot() const { return bossSlot.get(); }
    VkSpriteX* getMaxWord() const { return maxWord.get(); }
    VkNumber* getLevelDigits() const { return levelDigits.get(); }
    VkNumber* getFloorDigits() const { return floorDigits.get(); }
    // The level-up banner while it shows, else null.
    VkSpriteX* getBanner() const { return banner.get(); }
    VkSpriteX* getQi(int i) const { return mQi[i].get(); }
    plat::Node* getHighlight() const { return highlight.get(); }
    plat::Node* getRing() const { return ring.get(); }
    bool getIsRingShrinking() const { return ringShrinking; }

protected:
    UILayer();
    friend struct plat::Creation;

private:
    void build();
    void pressPause();
    void pressBomb();
    void pressShield();
    void pulseRing();
    void levelUp();
    void showLevel();
    void showMax();
    void showLevelUpBanner();
    // The first living boss of the running battle, or null.
    const EnemyObj* battleBoss() const;
    PlayerPlane* battlePlayer() const;

    bool built = false;
    int shownScore = 0;
    int shownCoins = 0;
    plat::RefPtr<VkNumber> scoreDisplay;
    plat::RefPtr<VkNumber> coinDisplay;
    int level = 1;
    plat::RefPtr<plat::Label> levelLabel;
    plat::RefPtr<plat::Label> floorLabel;
    plat::RefPtr<VkNumber> floorDigits;
    plat::RefPtr<VkSpriteX> levelWord;
    plat::RefPtr<VkNumber> levelDigits;
    plat::RefPtr<VkSpriteX> maxWord;
    plat::RefPtr<VkSpriteX> banner;
    plat::RefPtr<plat::Node> bossBar;
    plat::RefPtr<StaticSlot> bossSlot;
    plat::RefPtr<StaticSlot> progressBar;
    std::array<plat::RefPtr<VkSpriteX>, 4> mQi;
    plat::RefPtr<StaticSlot> hpSlot;
    plat::RefPtr<StaticSlot> energySlot;
    plat::Rect pauseRect;
    plat::Rect bombRect;
    plat::Rect shieldRect;
    bool bombCooling = false;
    bool shieldCooling = false;
    plat::RefPtr<plat::Node> highlight;
    plat::RefPtr<plat::Node> ring;
    bool ringShrinking = true;

    plat::RefPtr<PlayerPlane> player;
    plat::RefPtr<VkUILayerManager> layerManager;
    Command pauseCommand;
    Command bombCommand;
    Command shieldCommand;
    Threshold thresholdOf;
};
