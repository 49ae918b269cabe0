// The battle as a player sees it, headless on a real GL context with the built content: the witch at level 5
// firing every gun (the laser too), both escorts, and a few test enemies; the last frame is written as a PNG.

#include "BattleTestSupport.h"
#include "OffscreenGL.h"

#include "app/script/GameScriptBindings.h"
#include "base/Global.h"
#include "base/VkValue.h"
#include "engine/resource/ResourcesManager.h"
#include "engine/xdf/XDFModule.h"
#include "module/bone2d/node/BonySprite.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/LayerColor.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "plat/SpriteFrameCache.h"
#include "plat/Texture2D.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "weapon/AngleShot.h"
#include "weapon/AttackGuard.h"
#include "weapon/Bullet.h"
#include "weapon/DefendGuard.h"
#include "weapon/DispersionBullet.h"
#include "weapon/LaserBullet.h"
#include "weapon/LaserEmitter.h"
#include "weapon/PumpkinBomb.h"
#include "weapon/ShotNode.h"
#include "weapon/TrackMissile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

using battletest::TestEnemy;

namespace {

// The built content as the game loads it, with a fresh save folder.
void openContent(const ScratchDir& saveDir) {
    // Both paths are set before load(), so the store is read from the fresh save folder and the
    // content root is in place when the scripts run.
    plat::FileUtils::getInstance().setWritablePath(saveDir.path().string());
    plat::FileUtils::getInstance().setContentRoot(std::string(BROOM_BINARY_DIR) + "/content");
    VkEventSaver::getInstance()->load();
    GameScriptBindings::open();
    XDFModule::package("r2");
    XDFModule::runScript("lib.lua");
    XDFModule::runScript("load_menu.lua");
    // A fixed seed makes the draws of the drand48 family repeat from run to run, so a battle plays
    // out the same way as far as it depends on them.
    srand48(5);
}

// Lets go of users before what they use: the Director first, with the running scene, then the
// sprite frames, which refer to textures, then the textures. Both tests call it while their
// OffscreenGL is still in scope, so the textures go while the GL context exists. The writable path
// and content root stay as they were; the next test sets its own.
void closeContent() {
    plat::Director::getInstance().end();
    plat::SpriteFrameCache::getInstance().removeSpriteFrames();
    plat::TextureCache::getInstance().removeAllTextures();
    XDFModule::package("");
}

// Where the picture goes: BROOM_BATTLE_SHOT if set, else the build folder.
std::string shotPath() {
    // A variable set to an empty string still counts as set and gives an empty path; only an unset
    // one falls through to the build folder.
    if (const char* path = std::getenv("BROOM_BATTLE_SHOT")) return path;
    return std::string(BROOM_BINARY_DIR) + "/battle_scene.png";
}

TEST(BattleScene, WitchAtLevel5FiresEveryGunWithBothEscorts) {
    OffscreenGL gl(480, 857, "battle");
    // Without a GL context the test is skipped, not failed. This returns before any content is
    // opened, so there is nothing to close.
    if (!gl.ready()) GTEST_SKIP() << gl.error();
    ASSERT_NE(gl.installBackend(), nullptr);
    ScratchDir saveDir("broom_battle_scene");
    openContent(saveDir);
    VkEventSaver::getInstance()->setEventValue(7101, 1);
    VkEventSaver::getInstance()->save();
    Global::instance()->resetDatas();
    // The purchases are set after resetDatas(), so that the reset cannot undo them, and before the
    // battle layer is created; the guard count below depends on them.
    Global::instance()->setisBuyAttack(true);
    Global::instance()->setisBuyDefence(true);

    plat::Scene* scene = plat::Scene::create();
    plat::Director::getInstance().runWithScene(scene);
    plat::Director::getInstance().mainLoop(1.0f / 60);
    scene->addChild(plat::LayerColor::create(plat::Color4B{28, 22, 48, 255}), -1);
    BattleLayer* battle = BattleLayer::create();
    scene->addChild(battle);
    PlayerPlane* player = battle->getPlayer();
    ASSERT_NE(player, nullptr);
    player->setPosition(170, 200);
    player->setLevelUp(5);
    player->getHp()->setValue(15);
    // Three still targets with a higher y than the witch. Their 100000 maximum hit points are far
    // more than a short run of fire should need, so that the guns keep something to aim at.
    for (const plat::Vec2& p : {plat::Vec2(110, 640), plat::Vec2(240, 700), plat::Vec2(370, 640)}) {
        TestEnemy* enemy = TestEnemy::create(p, 100000);
        // The skeleton is only for the picture: if it cannot be had, the enemy still joins the
        // battle, with the hit rectangle that create() gave it.
        if (BonySprite* look = ResourcesManager::getInstance()->getSpine2D("pudding")) {
            look->setAnimation("writhe");
            look->setScale(0.8f);
            enemy->addChild(look);
        }
        battle->addEnemy(enemy);
    }

    // The witch's figures follow her lean.
    ASSERT_NE(player->getFrontFigure(), nullptr);
    ASSERT_NE(player->getMirroredFigure(), nullptr);
    // Going through the side figure first means that the mirrored one has to replace it: after the
    // second call both the front and the side figure must be hidden, not just the front one.
    player->setDir(PlayerPlane::kDirSide);
    player->setDir(PlayerPlane::kDirSideMirrored);
    EXPECT_FALSE(player->getFrontFigure()->isVisible());
    EXPECT_FALSE(player->getSideFigure()->isVisible());
    EXPECT_TRUE(player->getMirroredFigure()->isVisible());
    // She faces front again before the frames run and the picture is taken.
    player->setDir(PlayerPlane::kDirFront);

    int guards = 0;
    // A child that is either kind of guard adds 1, so one of each gives 2. No frame has run since
    // the battle was created, so the guards must already be there from its set-up.
    for (plat::Node* child : battle->getChildren())
        guards +=
            dynamic_cast<AttackGuard*>(child) != nullptr || dynamic_cast<DefendGuard*>(child) != nullptr;
    EXPECT_EQ(guards, 2);

    // Bullets, fans, missiles, pumpkins, the laser and the attack escort's shots, each seen in flight.
    std::set<std::string> kinds;
    // 150 frames at 1/60 s are 2.5 seconds of battle. The list is looked at after each frame and
    // the names pile up in the set, so the kinds need not be in flight together, but each must be
    // in the list at the end of at least one frame.
    for (int frame = 0; frame < 150; ++frame) {
        // Called before the 111th frame, which leaves 40 frames for the battle to go on
        // afterwards; the witch must still be alive at the end of them.
        if (frame == 110) battle->enemyQuanSi();
        plat::Director::getInstance().mainLoop(1.0f / 60);
        for (const auto& shot : battle->getPlayerShotList()) {
            ShotNode* s = shot.get();
            // Separate ifs rather than an else chain, so a shot whose class derived from another
            // listed one would add both names.
            if (dynamic_cast<Bullet*>(s)) kinds.insert("Bullet");
            if (dynamic_cast<DispersionBullet*>(s)) kinds.insert("DispersionBullet");
            if (dynamic_cast<TrackMissile*>(s)) kinds.insert("TrackMissile");
            if (dynamic_cast<PumpkinBomb*>(s)) kinds.insert("PumpkinBomb");
            if (dynamic_cast<LaserBullet*>(s)) kinds.insert("LaserBullet");
            if (dynamic_cast<AngleShot*>(s)) kinds.insert("AngleShot");
        }
    }
    // Only these six names can enter the set, so a mismatch means that some kind was never seen. A
    // new kind of shot needs a check in the loop and a name here.
    EXPECT_EQ(kinds, (std::set<std::string>{"AngleShot", "Bullet", "DispersionBullet", "LaserBullet",
                                            "PumpkinBomb", "TrackMissile"}));
    EXPECT_FALSE(player->isDying());
    // The canvas is saved after the last frame and before closeContent() ends the Director and
    // drops the textures.
    EXPECT_TRUE(plat::saveCanvasPng(shotPath()));
    EXPECT_TRUE(std::filesystem::exists(shotPath()));

    closeContent();
}

// A paused battle (the pause menu, a lesson of the tutorial) holds its skeletons still, and only those it
// stopped start again when it goes on.
TEST(BattleScene, APausedBattleHoldsItsSkeletonsStill) {
    OffscreenGL gl(480, 857, "battle");
    if (!gl.ready()) GTEST_SKIP() << gl.error();
    ASSERT_NE(gl.installBackend(), nullptr);
    ScratchDir saveDir("broom_battle_scene");
    openContent(saveDir);
    Global::instance()->resetDatas();
    auto step = [](int n) {
        for (int i = 0; i < n; ++i)
            plat::Director::getInstance().mainLoop(1.0f / 60);
    };
    plat::Scene* scene = plat::Scene::create();
    plat::Director::getInstance().runWithScene(scene);
    step(1);
    BattleLayer* battle = BattleLayer::create();
    scene->addChild(battle);
    TestEnemy* enemy = TestEnemy::create({240, 600}, 100000);
    // Two skeletons on one enemy: one plays until the pause, the other is stopped by the test
    // beforehand, so that resuming has to tell them apart.
    BonySprite* pudding = ResourcesManager::getInstance()->getSpine2D("pudding");
    BonySprite* stopped = ResourcesManager::getInstance()->getSpine2D("pudding");
    ASSERT_NE(pudding, nullptr);
    pudding->setAnimation("writhe");
    stopped->setAnimation("writhe");
    enemy->addChild(pudding);
    enemy->addChild(stopped);
    battle->addEnemy(enemy);
    ASSERT_NE(battle->getPlayer(), nullptr);
    BonySprite* witch = battle->getPlayer()->getFrontFigure();
    ASSERT_NE(witch, nullptr);
    step(10);
    stopped->setPlayAnimation(false);
    // The play time must have moved off 0 first; a skeleton that never played would pass the
    // equality checks below without any pause at work.
    ASSERT_GT(witch->getPlayTime(), 0);

    battle->setIsPauseUpdate(true);
    battle->setIsPauseUpdate(true); // the pause menu over a lesson: still one hold
    // Read after the pause is set, so that any difference after the next 30 frames, half a second,
    // comes from the paused time alone.
    const float witchTime = witch->getPlayTime();
    const float puddingTime = pudding->getPlayTime();
    step(30);
    EXPECT_FLOAT_EQ(witch->getPlayTime(), witchTime);
    EXPECT_FLOAT_EQ(pudding->getPlayTime(), puddingTime);

    // One release must be enough although the pause was set twice. If the calls were counted, the
    // skeletons would still be held and the play times would not grow.
    battle->setIsPauseUpdate(false);
    step(5);
    EXPECT_GT(witch->getPlayTime(), witchTime);
    EXPECT_GT(pudding->getPlayTime(), puddingTime);
    EXPECT_FALSE(stopped->getPlayAnimation()) << "a skeleton stopped before the pause stays stopped";
    closeContent();
}

} // namespace
