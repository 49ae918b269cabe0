// The battle layer's frame: the two collision passes, kills, the skills and their stocks, the store's load on
// entering, and the move to the results.

#include "BattleTestSupport.h"

#include "app/GameScene.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "enemy/EnergyDot.h"
#include "enemy/GameItem.h"
#include "enemy/ItemDropData.h"
#include "enemy/MoneyCoin.h"
#include "plat/Director.h"
#include "plat/Renderer.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "weapon/Effect.h"
#include "weapon/LaserEmitter.h"
#include "weapon/ScatterGun.h"
#include "weapon/bulletBomb.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

using battletest::BattleFixture;
using battletest::TestEnemy;
using battletest::TestShot;

namespace {

// Where the player's 12 x 12 hit box lies with the player at (240, 100).
const plat::Vec2 kOnPlayer(240, 112);

struct ItemCounts {
    int dots = 0, coins = 0, shields = 0, bombs = 0;
};

ItemCounts countItems(BattleLayer* layer) {
    ItemCounts c;
    for (const auto& item : layer->getItemList()) {
        if (dynamic_cast<EnergyDot*>(item.get())) ++c.dots;
        if (dynamic_cast<MoneyCoin*>(item.get())) ++c.coins;
        if (auto* g = dynamic_cast<GameItem*>(item.get())) {
            c.shields += g->getType() == 8;
            c.bombs += g->getType() == 6;
        }
    }
    return c;
}

bool hasEffect(BattleLayer* layer, const std::string& id) {
    for (const auto& effect : layer->getEffectList())
        if (auto* bomb = dynamic_cast<bulletBomb*>(effect.get()); bomb && bomb->getSpriteId() == id)
            return true;
    return false;
}

int laserCount(PlayerPlane* player) {
    int n = 0;
    for (plat::Node* child : player->getChildren())
        n += dynamic_cast<LaserEmitter*>(child) != nullptr;
    return n;
}

// --- enemy shots against the player ---

struct HitCase {
    const char* name;
    int relive;    // key 4444
    int shields;   // stock
    int tutorial;  // key 119
    bool shielded; // already invulnerable
    int shots;     // on the player in one frame
    // expected
    float hp;
    bool dying;
    int shieldsLeft;
    int explodes;
    bool noHurt;
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class EnemyShotPass : public BattleFixture, public ::testing::WithParamInterface<HitCase> {};

TEST_P(EnemyShotPass, SpendsReliveShieldOrRun) {
    const HitCase& c = GetParam();
    BattleLayer* battle = enter(false);
    PlayerPlane* player = battle->getPlayer();
    setKey(4444, c.relive);
    setKey(119, c.tutorial);
    battle->playerAddBaoHuZhaoNum(c.shields);
    if (c.shielded) player->setIsNoHurt(true);
    std::vector<plat::RefPtr<TestShot>> shots;
    for (int i = 0; i < c.shots; ++i) {
        shots.emplace_back(TestShot::create(kOnPlayer));
        battle->addEnemyShot(shots.back().get());
    }

    battle->checkEnemyBulletCollide();

    int explodes = 0;
    for (const auto& shot : shots)
        explodes += shot->explodes;
    EXPECT_EQ(explodes, c.explodes);
    EXPECT_FLOAT_EQ(player->getHp()->getValue(), c.hp);
    EXPECT_EQ(player->isDying(), c.dying);
    EXPECT_EQ(battle->getBaoHuZhaoNum(), c.shieldsLeft);
    EXPECT_EQ(savedKey(7102), c.shieldsLeft);
    EXPECT_EQ(player->getIsNoHurt(), c.noHurt);
    EXPECT_EQ(hasEffect(battle, "120005"), c.dying);
    if (c.relive == 1) {
        EXPECT_EQ(savedKey(4444), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnemyShotPass,
    ::testing::Values(
        // A bought revive takes the hit, keeps the shields, ends the pass and leaves her untouchable a while.
        HitCase{"Relive", 1, 2, 0, false, 2, 1, false, 2, 1, true},
        // A shield takes the lethal hit; the later shots of the frame meet an invulnerable player.
        HitCase{"Shield", 0, 2, 0, false, 3, 1, false, 1, 3, true},
        // Nothing left: the first hit kills and ends the pass.
        HitCase{"Kill", 0, 0, 0, false, 2, 0, true, 0, 1, false},
        // The tutorial's no-damage phase: every shot explodes, nothing is spent.
        HitCase{"TutorialPhase", 0, 1, 119, false, 2, 1, false, 1, 2, false},
        HitCase{"AlreadyShielded", 0, 1, 0, true, 2, 1, false, 1, 2, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The shot that spends the revive may leave a burst of shots on her (a splitting shot does): the revive the
// player paid for must outlast them, and then she is vulnerable again.
TEST_F(BattleFixture, ABoughtReviveOutlastsTheShotsItsHitLeavesBehind) {
    BattleLayer* battle = enter(false);
    PlayerPlane* player = battle->getPlayer();
    setKey(4444, 1);
    battle->addEnemyShot(TestShot::create(kOnPlayer));
    battle->checkEnemyBulletCollide();
    ASSERT_FLOAT_EQ(player->getHp()->getValue(), 1);
    for (int i = 0; i < 5; ++i)
        battle->addEnemyShot(TestShot::create(kOnPlayer));
    frames(2);
    EXPECT_FALSE(player->isDying());
    EXPECT_FLOAT_EQ(player->getHp()->getValue(), 1);
    EXPECT_TRUE(player->getIsNoHurt());
    frames(PlayerPlane::kReviveFrames);
    EXPECT_FALSE(player->getIsNoHurt());
    battle->addEnemyShot(TestShot::create(kOnPlayer));
    battle->checkEnemyBulletCollide();
    EXPECT_TRUE(player->isDying());
}

TEST_F(BattleFixture, DeadEnemyShotsAreDroppedWithoutHittingAndDyingPlayerIsNotHit) {
    BattleLayer* battle = enter(false);
    plat::RefPtr<TestShot> dead(TestShot::create(kOnPlayer));
    battle->addEnemyShot(dead.get());
    dead->setIsDead(true);
    battle->checkEnemyBulletCollide();
    EXPECT_TRUE(battle->getEnemyShotList().empty());
    EXPECT_FALSE(battle->getPlayer()->isDying());

    battle->getPlayer()->beKilled();
    plat::RefPtr<TestShot> late(TestShot::create(kOnPlayer));
    battle->addEnemyShot(late.get());
    battle->checkEnemyBulletCollide();
    EXPECT_EQ(late->explodes, 0);
}

// --- player shots against enemies ---

TEST_F(BattleFixture, OneShotHitsAtMostOneEnemy) {
    BattleLayer* battle = enter(false);
    plat::RefPtr<TestEnemy> first(TestEnemy::create({240, 500}, 10));
    plat::RefPtr<TestEnemy> second(TestEnemy::create({245, 500}, 10));
    battle->addEnemy(first.get());
    battle->addEnemy(second.get());
    plat::RefPtr<TestShot> shot(TestShot::create({242, 500}));
    battle->addPlayerShot(shot.get());

    battle->checkPlayerBulletCollide();

    EXPECT_EQ(shot->explodes, 1);
    EXPECT_FLOAT_EQ(second->getHp()->getValue(), 8) << "the walk starts at the last enemy";
    EXPECT_FLOAT_EQ(first->getHp()->getValue(), 10);
}

TEST_F(BattleFixture, AnEnemyKilledThisFrameEndsTheWalksOfLaterShots) {
    BattleLayer* battle = enter(false);
    plat::RefPtr<TestEnemy> a(TestEnemy::create({100, 500}, 10));
    plat::RefPtr<TestEnemy> b(TestEnemy::create({300, 500}, 2));
    battle->addEnemy(a.get());
    battle->addEnemy(b.get());
    plat::RefPtr<TestShot> onA(TestShot::create({100, 500}));
    plat::RefPtr<TestShot> onB(TestShot::create({300, 500}));
    battle->addPlayerShot(onA.get());
    battle->addPlayerShot(onB.get()); // walked first

    frames(1);
    EXPECT_TRUE(b->getIsDead());
    EXPECT_EQ(b->explodes, 1);
    EXPECT_EQ(onA->explodes, 0) << "its walk met the dead enemy first";
    EXPECT_FLOAT_EQ(a->getHp()->getValue(), 10);
    ASSERT_EQ(battle->getEnemyList().size(), 1u) << "the dead enemy leaves in the frame's drop step";

    frames(1);
    EXPECT_EQ(onA->explodes, 1) << "the next frame's walk reaches the living enemy";
    EXPECT_FLOAT_EQ(a->getHp()->getValue(), 8);
}

// --- kills ---

TEST_F(BattleFixture, KillGivesDotScoreAndOneCoinBurst) {
    BattleLayer* battle = enter(false);
    Global::instance()->score = 100;
    setKey(7777, 1);
    for (int i = 0; i < 2; ++i) {
        plat::RefPtr<TestEnemy> enemy(TestEnemy::create({200, 500}, 2));
        battle->addEnemy(enemy.get());
        battle->addPlayerShot(TestShot::create({200, 500}));
        battle->checkPlayerBulletCollide();
        EXPECT_EQ(enemy->explodes, 1);
    }
    EXPECT_EQ(Global::instance()->score, 140);
    const ItemCounts items = countItems(battle);
    EXPECT_EQ(items.dots, 2);
    EXPECT_EQ(items.coins, 10) << "the burst comes once per setting of key 7777";
    EXPECT_EQ(key(7777), 0);
    for (const auto& item : battle->getItemList()) {
        if (!dynamic_cast<MoneyCoin*>(item.get())) continue;
        EXPECT_LE(std::abs(item->getPositionX() - 200), 50);
        EXPECT_LE(std::abs(item->getPositionY() - 500), 50);
    }
}

struct DropCase {
    const char* name;
    int tutorialDrop; // key 9977
    int noHurtPhase;  // key 119
    bool buyMoney;
    // expected: the script's items, the random item (shield or bomb), coins, key 9977 afterwards
    int scriptShields, scriptBombs, randomItems, coins, tutorialDropAfter;
};

void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class KillDrops : public BattleFixture, public ::testing::WithParamInterface<DropCase> {};

TEST_P(KillDrops, FollowTheTutorialScriptTheChanceAndTheMoneyExtra) {
    const DropCase& c = GetParam();
    BattleLayer* battle = enter(false);
    setKey(9977, c.tutorialDrop);
    setKey(119, c.noHurtPhase);
    Global::instance()->setisBuyMoney(c.buyMoney);
    plat::RefPtr<TestEnemy> enemy(TestEnemy::create({200, 500}, 2));
    // Every kill rolls a drop (chance 100 %) and pays 3 coins.
    enemy->setDropData(battletest::dropRecord(100, 3));
    battle->addEnemy(enemy.get());
    battle->addPlayerShot(TestShot::create({200, 500}));

    battle->checkPlayerBulletCollide();

    const ItemCounts items = countItems(battle);
    EXPECT_EQ(items.shields + items.bombs, c.scriptShields + c.scriptBombs + c.randomItems);
    EXPECT_GE(items.shields, c.scriptShields);
    EXPECT_GE(items.bombs, c.scriptBombs);
    EXPECT_EQ(items.coins, c.coins);
    EXPECT_EQ(key(9977), c.tutorialDropAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KillDrops,
    ::testing::Values(
        // Outside the tutorial one random item (shield or bomb) drops.
        DropCase{"Random", 0, 0, false, 0, 0, 1, 3, 0},
        // The no-damage phase never rolls the random drop; the script's items still drop.
        DropCase{"TutorialShield", 71020, 119, false, 1, 0, 0, 3, 7101},
        DropCase{"TutorialBomb", 71010, 119, false, 0, 1, 0, 3, 7171},
        DropCase{"TutorialShieldAndRandom", 71020, 0, false, 1, 0, 1, 3, 7101},
        DropCase{"MoneyExtraDoubles", 0, 119, true, 0, 0, 0, 6, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- drawing ---

// A second kind of shot, with a look of its own.
class OtherShot : public TestShot {
public:
    static OtherShot* create(const plat::Vec2& p) {
        OtherShot* shot = plat::makeAutoreleased<OtherShot>();
        shot->setPosition(p);
        return shot;
    }

protected:
    OtherShot() = default;
    friend struct plat::Creation;
};

TEST_F(BattleFixture, ShotsOfOneKindAreDrawnTogetherBelowThePlayer) {
    battletest::registerBoxSprite("9900001", 4, 200);
    battletest::registerBoxSprite("9900002", 4, 100);
    BattleLayer* battle = enter(false);
    for (int i = 0; i < 10; ++i) {
        ShotNode* shot = i % 2 ? static_cast<ShotNode*>(OtherShot::create({20.0f + 40 * i, 400}))
                               : TestShot::create({20.0f + 40 * i, 400});
        battle->addPlayerShot(shot);
        shot->setSprite(i % 2 ? "9900002" : "9900001", 0);
    }
    frames(1);
    EXPECT_EQ(plat::Renderer::getInstance().lastFrameStats().glDraws, 2)
        << "one GL draw per kind, not per shot";

    plat::RefPtr<TestShot> enemyShot(TestShot::create(kOnPlayer));
    battle->addEnemyShot(enemyShot.get());
    battle->addEffect(Effect::create());
    const int shotZ = battle->getPlayerShotList().front()->getZOrder();
    EXPECT_LT(shotZ, enemyShot->getZOrder());
    EXPECT_LT(enemyShot->getZOrder(), battle->getEffectList().front()->getZOrder());
    EXPECT_LT(battle->getEffectList().front()->getZOrder(), battle->getPlayer()->getZOrder());
    EXPECT_GE(shotZ, 0) << "listed objects move after the layer's own step";
}

// --- skills and stocks ---

TEST_F(BattleFixture, StocksAreSavedAtOnce) {
    BattleLayer* battle = enter(false);
    battle->playerAddBiShaiNum(2);
    battle->playerAddBaoHuZhaoNum(1);
    EXPECT_EQ(savedKey(7101), 2);
    EXPECT_EQ(savedKey(7102), 1);

    battle->enemyQuanSi();
    EXPECT_EQ(battle->getBiShaNum(), 1);
    EXPECT_EQ(savedKey(7101), 1);
    EXPECT_EQ(laserCount(battle->getPlayer()), 1);

    battle->addBaoHuZhao();
    EXPECT_TRUE(battle->getPlayer()->getIsNoHurt());
    EXPECT_EQ(savedKey(7102), 0);

    // Empty stocks: nothing happens.
    battle->getPlayer()->setIsNoHurt(false);
    battle->addBaoHuZhao();
    EXPECT_FALSE(battle->getPlayer()->getIsNoHurt());
    battle->enemyQuanSi();
    battle->enemyQuanSi();
    EXPECT_EQ(laserCount(battle->getPlayer()), 2);
    EXPECT_EQ(battle->getBiShaNum(), 0);
    EXPECT_EQ(savedKey(7101), 0);
}

// A pickup on a stock already at the largest count keeps it there instead of wrapping it negative.
TEST_F(BattleFixture, FullStocksStayFull) {
    BattleLayer* battle = enter(false);
    battle->playerAddBiShaiNum(INT_MAX);
    battle->playerAddBaoHuZhaoNum(INT_MAX);
    battle->playerAddBiShaiNum(1);
    battle->playerAddBaoHuZhaoNum(1);
    EXPECT_EQ(battle->getBiShaNum(), INT_MAX);
    EXPECT_EQ(battle->getBaoHuZhaoNum(), INT_MAX);
    EXPECT_EQ(savedKey(7101), INT_MAX);
    EXPECT_EQ(savedKey(7102), INT_MAX);
}

TEST_F(BattleFixture, EnteringLoadsTheStoreAndLaterWritesSurvive) {
    setKey(7101, 2);
    setKey(7102, 3);
    setKey(3333, 1);
    VkEventSaver::getInstance()->save();
    setKey(555, 7); // never saved: the load on entering drops it

    BattleLayer* battle = enter(true);
    EXPECT_EQ(key(555), -1);
    EXPECT_EQ(battle->getBiShaNum(), 2);
    EXPECT_EQ(battle->getBaoHuZhaoNum(), 3);
    EXPECT_EQ(key(7001), 1);
    EXPECT_EQ(key(7777), 0);
    ASSERT_NE(battle->getBiShaDisplay(), nullptr);
    EXPECT_EQ(battle->getBiShaDisplay()->getParent(), scene.get());

    // What the battle scene and the tutorial write once the layer is on the scene.
    setKey(9999, 1);
    setKey(119, 119);
    setKey(9977, 7102);
    frames(10); // past the start bonus, which saves
    EXPECT_EQ(battle->getPlayer()->getLevel(), 2);
    EXPECT_EQ(key(3333), 0);
    battle->enemyQuanSi();

    EXPECT_EQ(key(9999), 1);
    EXPECT_EQ(key(119), 119);
    EXPECT_EQ(key(9977), 7102);
    EXPECT_EQ(savedKey(3333), 0);
    EXPECT_EQ(savedKey(9999), 1);
    EXPECT_EQ(savedKey(7101), 1);
}

// The first battle: the battle scene and the tutorial write their keys after the layer has loaded the store.
TEST_F(BattleFixture, FirstBattleKeysSurviveTheLayersLoad) {
    setKey(40002, 0);
    setKey(7102, 2);
    VkEventSaver::getInstance()->save();
    GameScene* game = GameScene::create();
    plat::Director::getInstance().replaceScene(game);
    frames(2);
    ASSERT_NE(game->getBattleLayer(), nullptr);
    EXPECT_EQ(game->getBattleLayer()->getBaoHuZhaoNum(), 2);
    EXPECT_EQ(key(40002), 1);
    EXPECT_EQ(key(9999), 1);
    EXPECT_EQ(key(119), 119);
    EXPECT_EQ(key(9977), 7102);
    EXPECT_EQ(savedKey(40002), 1);
}

// --- the end of the run ---

TEST_F(BattleFixture, ResultsCome0_1sOfUnpausedTimeAfterDeath) {
    BattleLayer* battle = enter(false);
    battle->getPlayer()->beKilled();
    frames(3);
    battle->setIsPauseUpdate(true);
    frames(30);
    EXPECT_EQ(resultsMoves, 0);
    battle->setIsPauseUpdate(false);
    int unpaused = 3;
    while (resultsMoves == 0 && unpaused < 20) {
        frames(1);
        ++unpaused;
    }
    EXPECT_EQ(resultsMoves, 1);
    EXPECT_EQ(unpaused, 6) << "0.1 s at 60 frames a second";
    EXPECT_EQ(battle->getPlayer()->getLevel(), 0);
    frames(5);
    EXPECT_EQ(resultsMoves, 1) << "the results are asked for once";
}

// In the 0.1 s before the results the hidden witch neither fires nor spends a bomb or shield pressed then.
TEST_F(BattleFixture, ADyingWitchNeitherFiresNorSpendsHerSkills) {
    BattleLayer* battle = enter(false);
    PlayerPlane* player = battle->getPlayer();
    battle->playerAddBiShaiNum(1);
    battle->playerAddBaoHuZhaoNum(1);
    player->beKilled();
    player->getScatterGun()->streamTimer = 0; // a pair is due at once
    battle->enemyQuanSi();
    battle->addBaoHuZhao();
    frames(3);
    EXPECT_TRUE(battle->getPlayerShotList().empty());
    EXPECT_EQ(laserCount(player), 0);
    EXPECT_FALSE(player->getIsNoHurt());
    EXPECT_EQ(battle->getBiShaNum(), 1);
    EXPECT_EQ(battle->getBaoHuZhaoNum(), 1);
    EXPECT_EQ(savedKey(7101), 1);
    EXPECT_EQ(savedKey(7102), 1);
    EXPECT_EQ(resultsMoves, 0);
    frames(3);
    EXPECT_EQ(resultsMoves, 1) << "the results still come 0.1 s after the death";
}

TEST_F(BattleFixture, KilledPlayerExplodesOnce) {
    BattleLayer* battle = enter(false);
    battle->getPlayer()->beKilled();
    battle->getPlayer()->beKilled();
    int explosions = 0;
    for (const auto& effect : battle->getEffectList())
        explosions += dynamic_cast<bulletBomb*>(effect.get()) != nullptr;
    EXPECT_EQ(explosions, 1);
    EXPECT_FALSE(battle->getPlayer()->isVisible());
}

} // namespace
