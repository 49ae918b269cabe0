#pragma once
// The one way the battle's objects (shots, guns, escorts, enemies, pickups, the witch and the spawner) reach
// the battle they are in: they hand it what they make, find the witch and the enemies, change the skill
// stocks and tell the HUD. The battle layer implements it; an object finds it through its parents, so one
// that is not (or no longer) in a battle gets null and leaves undone what needs one.

#include "plat/Ref.h"
#include "plat/Types.h"

#include <vector>

namespace plat {
class Node;
}
class EnemyObj;
class Effect;
class MoveItem;
class PlayerPlane;
class ShotNode;

class BattleWorld {
public:
    using ShotList = std::vector<plat::RefPtr<ShotNode>>;

    // The battle that node lies in: the nearest of its ancestors that is one, or null.
    static BattleWorld* of(const plat::Node* node);

    // Each adds the object to the battle, which then keeps and draws it; null is skipped.
    virtual void addPlayerShot(ShotNode* shot) = 0;
    virtual void addEnemyShot(ShotNode* shot) = 0;
    virtual void addEffect(Effect* effect) = 0;
    virtual void addItem(MoveItem* item) = 0;
    virtual void addEnemy(EnemyObj* enemy) = 0;

    // The witch, or null before she is set up.
    virtual PlayerPlane* getPlayer() const = 0;
    // The witch as a node and whether she is falling: all that the guns and escorts, which are built below
    // her, need of her.
    virtual plat::Node* getPlayerNode() const = 0;
    virtual bool getIsPlayerDying() const = 0;
    // The enemies on the field in the order they came, for the guns that aim at them.
    virtual int getEnemyCount() const = 0;
    virtual plat::Node* getEnemyNode(int index) const = 0;
    // The enemy shots in flight, for the guard that blocks them.
    virtual ShotList& getEnemyShotList() = 0;
    // Where the battle lies in its scene, for hit boxes given in scene units.
    virtual plat::Vec2 getWorldOrigin() const = 0;
    // The number of the wave the spawner read last (0 before the first).
    virtual int getWaveNumber() const = 0;

    // Changes to the stocks of bombs and shields; each is saved at once.
    virtual void playerAddBiShaiNum(int n) = 0;
    virtual void playerAddBaoHuZhaoNum(int n) = 0;

    // What the HUD shows of the battle: one weapon level more, the stage progress of a new wave, the floor.
    virtual void showLevelUp() = 0;
    virtual void showProgress(int progress) = 0;
    virtual void showFloor(int floor) = 0;

protected:
    ~BattleWorld() = default;
};
