/*
 * Stages one small battle in an offscreen GL canvas and saves the result as a PNG to look at. The
 * PREVIEW environment variable picks the cast, put() places each enemy on the layer, and the main
 * loop then advances the scene in steps of 1/60 s before the canvas is written out. The picture
 * itself is not compared with anything; the assertion covers the GL surface and its backend.
 */
#include "OffscreenGL.h"

#include "app/Global.h"
#include "app/VkValue.h"
#include "battle/BattleLayer.h"
#include "battle/PlayerPlane.h"
#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/EvilBear.h"
#include "enemy/GameItem.h"
#include "enemy/GreenDragon.h"
#include "enemy/MoneyCoin.h"
#include "enemy/EnergyDot.h"
#include "enemy/MotoAirship.h"
#include "enemy/Pudding.h"
#include "enemy/SmallDaimon.h"
#include "enemy/ToyCopter.h"
#include "engine/script/GameScriptBindings.h"
#include "engine/xdf/XDFModule.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/Scene.h"

#include <gtest/gtest.h>

// The stop line lies one unit below the starting height, so an enemy put at y = 700 gets 699. All
// setters run before addEnemy, and the pointer is returned for further tuning such as a lower
// current hp.
template <class T> T* put(BattleLayer* layer, float x, float y, float at = 2) {
    T* e = T::create();
    e->setPosition(x, y);
    e->setStopLine(y - 1);
    e->setAttackTime(at);
    e->setMaxHp(100000);
    layer->addEnemy(e);
    return e;
}

TEST(Preview, Shots) {
    OffscreenGL gl(480, 857, "preview");
    ASSERT_TRUE(gl.ready() && gl.installBackend());
    plat::FileUtils::getInstance().setContentRoot(std::string(BROOM_BINARY_DIR) + "/content");
    GameScriptBindings::open();
    XDFModule::package("r2");
    XDFModule::runScript("lib.lua");
    XDFModule::runScript("load_menu.lua");
    // A fixed seed gives code drawing from the drand48 family the same sequence on each run.
    srand48(3);
    Global::instance()->setLandMoveSpeed(0.0001f);
    const char* which = getenv("PREVIEW");
    // A name other than the three below stages the player alone and runs the default 120 steps,
    // two seconds of play.
    std::string w = which ? which : "ordinary";
    auto* scene = plat::Scene::create();
    BattleLayer* layer = BattleLayer::createEmpty();
    scene->addChild(layer);
    plat::Director::getInstance().runWithScene(scene);
    plat::Director::getInstance().mainLoop(1.0f / 60);
    PlayerPlane* player = PlayerPlane::create();
    layer->setPlayer(player);
    player->setPosition(240, 100);
    player->setLevelUp(0);
    int n = 120;
    if (w == "ordinary") {
        put<ToyCopter>(layer, 80, 700);
        put<EvilBear>(layer, 240, 700);
        put<MotoAirship>(layer, 400, 700);
        put<Pudding>(layer, 120, 500);
        put<SmallDaimon>(layer, 360, 500);
        auto* ship = put<BattleShip>(layer, 240, 300);
        ship->getHp()->setValue(30000);
        for (int k = 1; k <= 8; ++k) {
            GameItem* item = GameItem::create();
            item->setType(k);
            // Types 1 to 8 land at x = 90 to 440, which fits the row into the 480 wide canvas.
            item->setPosition(40 + 50 * k, 160);
            layer->addItem(item);
        }
        MoneyCoin* coin = MoneyCoin::create();
        coin->setPosition(50, 200);
        layer->addItem(coin);
        n = 90;
    } else if (w == "angel") {
        auto* a = put<BigAngle>(layer, 240, 600, 1.5f);
        a->setTableCounter(60);
        a->getHp()->setValue(30000);
        n = 200;
    } else if (w == "dragon") {
        put<GreenDragon>(layer, 240, 600, 2);
        n = 200;
    }
    for (int i = 0; i < n; ++i)
        plat::Director::getInstance().mainLoop(1.0f / 60);
    plat::saveCanvasPng("/tmp/enemy-run/" + w + ".png");
    plat::Director::getInstance().end();
}
