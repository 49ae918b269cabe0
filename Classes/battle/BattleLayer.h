#pragma once
// The layer on which the fight takes place. It owns the player plane, the touch layer that steers it and the
// wave spawner, and keeps five lists of the battle's objects (enemies, player shots, enemy shots, effects,
// pickups). Every object in a list is also a child of this layer (or of the player); the lists hold their
// own references, so an entry stays valid until the layer drops it after the object has marked itself dead.
// Each frame the layer steers the player, tests enemy shots against the player and player shots against the
// enemies, handles kills, prunes its lists and ends the run 0.1 s of unpaused time after the player died.
// It also keeps the stocks of the two skills, bombs (event key 7101) and shields (event key 7102), and
// saves a stock at once whenever it changes. The battle's objects reach it only as their BattleWorld.

#include "base/BattleWorld.h"
#include "plat/Layer.h"
#include "plat/Ref.h"
#include "plat/Types.h"

#include <functional>
#include <vector>

class EnemyObj;
class ShotNode;
class Effect;
class MoveItem;
class PlayerPlane;
class TouchLayer;
class EnemyCreater;
class VkNumber;
class BonySprite;
class BattleHud;

class BattleLayer : public plat::Layer, public BattleWorld {
public:
    using EnemyList = std::vector<plat::RefPtr<EnemyObj>>;
    using EffectList = std::vector<plat::RefPtr<Effect>>;
    using ItemList = std::vector<plat::RefPtr<MoveItem>>;

    static BattleLayer* create();
    // A layer that builds nothing when it enters (no player, spawner, touch layer or stock displays): for
    // tests that put their own objects on a battle layer (see setPlayer).
    static BattleLayer* createEmpty();
    ~BattleLayer() override;

    // The battle layer in the running scene (entered and not yet left), or null.
    static BattleLayer* getRunning();

    void onEnter() override;
    void onExit() override;
    void doUpdate(float dt) override;
    // Pausing also holds the skeletons below the layer still, which play on timers of their own; going on
    // restarts the ones the pause stopped.
    void setIsPauseUpdate(bool paused) override;

    // --- skills ---
    // The bomb: spends one bomb on a screen-clearing laser from the player (none while she is dying).
    void enemyQuanSi();
    // The shield: spends one shield on about 7.5 s of invulnerability (none while she is dying).
    void addBaoHuZhao();
    // Stock changes from pickups; each is saved at once.
    void playerAddBiShaiNum(int n) override;
    void playerAddBaoHuZhaoNum(int n) override;
    int getBiShaNum() const { return biShaNum; }
    int getBaoHuZhaoNum() const { return baoHuZhaoNum; }
    VkNumber* getBiShaDisplay() const { return biShaDisplay.get(); }
    VkNumber* getBaoHuZhaoDisplay() const { return baoHuZhaoDisplay.get(); }

    // --- what the battle's objects reach ---
    PlayerPlane* getPlayer() const override { return player.get(); }
    plat::Node* getPlayerNode() const override;
    bool getIsPlayerDying() const override;
    int getEnemyCount() const override { return int(enemyList.size()); }
    plat::Node* getEnemyNode(int index) const override;
    plat::Vec2 getWorldOrigin() const override { return getPosition(); }
    int getWaveNumber() const override;
    // Puts a player plane on the layer (child at z 100), replacing any other: the set-up does it; tests may.
    void setPlayer(PlayerPlane* plane);
    TouchLayer* getTouchLayer() const { return touchLayer.get(); }
    EnemyCreater* getEnemyCreater() const { return enemyCreater.get(); }

    EnemyList& getEnemyList() { return enemyList; }
    ShotList& getPlayerShotList() { return playerShotList; }
    ShotList& getEnemyShotList() override { return enemyShotList; }
    EffectList& getEffectList() { return effectList; }
    ItemList& getItemList() { return itemList; }

    // Each adds the object as a child of this layer and to its list; null is skipped. The z sorts the
    // drawing: enemies, pickups, player shots, enemy shots and effects in rising bands below the player (z
    // 100), one z per kind inside a band so that a kind's objects are drawn together.
    void addEnemy(EnemyObj* enemy) override;
    void addPlayerShot(ShotNode* shot) override;
    void addEnemyShot(ShotNode* shot) override;
    void addEffect(Effect* effect) override;
    void addItem(MoveItem* item) override;

    // --- the frame's steps (public so that tests can drive one at a time) ---
    // Re-chooses the player's figure from the horizontal travel over the last quarter second.
    void updatePlayerDir(float dt);
    // Moves the player with the first finger while it drags her.
    void moveThePlayer();
    void checkEnemyBulletCollide();
    void checkPlayerBulletCollide();
    // Score, energy dot, coins and item drops for an enemy that a player shot has killed.
    void enemyBeKilled(EnemyObj* enemy);
    // The start-level bonus of the "skill" extra, 0.1 s after set-up.
    void startBonus();

    // The HUD the battle tells of level-ups, progress and floors (the battle scene sets it; none in tests
    // that build a battle alone). The scene holds both, so a plain pointer.
    void setHud(BattleHud* shown) { hud = shown; }
    void showLevelUp() override;
    void showProgress(int progress) override;
    void showFloor(int floor) override;

    bool getIsDragging() const { return dragging; }
    const plat::Vec2& getDragStartPos() const { return dragStartPos; }
    const plat::Vec2& getLastPos() const { return lastPos; }
    float getDirTimer() const { return dirTimer; }
    float getDeathTimer() const { return deathTimer; }

    // What happens when the dying time is over; by default the battle scene is replaced with the results.
    // Tests replace it to watch the moment without leaving their scene.
    void setResultsMove(std::function<void()> move) { resultsMove = std::move(move); }
    bool getIsResultsShown() const { return resultsShown; }

protected:
    // Out of line, so that users of this header need not see the listed classes.
    BattleLayer();
    friend struct plat::Creation;
    bool init(bool setUpOnEnter);

private:
    void setUpPlayer();
    void setUpStocks();
    // Leaves for the results once; afterwards the layer waits for the scene change.
    void showResults();
    void saveStock(int key, int value);

    bool setUpOnEnter = true;
    bool setUpDone = false;
    bool resultsShown = false;

    plat::RefPtr<TouchLayer> touchLayer;
    plat::RefPtr<PlayerPlane> player;
    plat::RefPtr<EnemyCreater> enemyCreater;
    bool dragging = false;
    plat::Vec2 dragStartPos;
    // The touch layer's steering-finger count when the drag last started from the witch's place.
    int steeringFinger = 0;

    EnemyList enemyList;
    ShotList playerShotList;
    ShotList enemyShotList;
    EffectList effectList;
    ItemList itemList;

    float dirTimer = 0;
    float deathTimer = 0.1f;
    plat::Vec2 lastPos;

    int baoHuZhaoNum = 0;
    plat::RefPtr<VkNumber> baoHuZhaoDisplay;
    int biShaNum = 0;
    plat::RefPtr<VkNumber> biShaDisplay;

    BattleHud* hud = nullptr;
    std::function<void()> resultsMove;
    // The skeletons the pause stopped, to be restarted when the battle goes on.
    std::vector<plat::RefPtr<BonySprite>> heldSkeletons;
};
