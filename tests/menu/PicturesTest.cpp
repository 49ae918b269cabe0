// Headless pictures of the battle with its HUD, the open pause menu over the grey overlay, the countdown and
// the results board with a new record, drawn for real on an offscreen GL context through the game's own
// scenes. The pictures are written to the build folder for a look; the checks are on what must show.

#include "MenuTestSupport.h"
#include "OffscreenGL.h"

#include "app/BalanceScene.h"
#include "app/GameScene.h"
#include "base/Global.h"
#include "battle/BattleLayer.h"
#include "enemy/BattleShip.h"
#include "enemy/BigAngle.h"
#include "enemy/GreenDragon.h"
#include "enemy/ItemDropData.h"
#include "menu/GameMenuLayer.h"
#include "menu/HighScoreLayer.h"
#include "menu/UILayer.h"
#include "plat/Director.h"
#include "plat/Renderer.h"
#include "player/PlayerPlane.h"
#include "save/VkEventSaver.h"
#include "ui/VkSpxButton.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using menutest::TestScene;

namespace {

struct Canvas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Mean brightness (0 to 765) of the canvas rectangle, y up.
    double brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* c = &rgba[size_t((height - 1 - y) * width + x) * 4];
                sum += c[0] + c[1] + c[2];
                ++n;
            }
        return n ? sum / n : 0;
    }
};

class Pictures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        gl_ = std::make_unique<OffscreenGL>(480, 857, "menus");
        if (!gl_->ready() || !gl_->installBackend()) return;
        ready_ = true;
        menutest::loadContent();
    }
    static void TearDownTestSuite() {
        plat::Director::getInstance().end();
        gl_.reset();
    }
    void SetUp() override {
        if (!ready_) GTEST_SKIP() << "no offscreen GL context: " << gl_->error();
    }

    // Writes the last drawn frame as menu_NAME.png and returns its pixels.
    static Canvas shoot(const std::string& name) {
        Canvas canvas;
        EXPECT_TRUE(plat::saveCanvasPng(std::string(BROOM_BINARY_DIR) + "/menu_" + name + ".png"));
        EXPECT_TRUE(
            plat::Renderer::getInstance().getBackend()->readPixels(canvas.width, canvas.height, canvas.rgba));
        return canvas;
    }

    static inline std::unique_ptr<OffscreenGL> gl_;
    static inline bool ready_ = false;
};

TEST_F(Pictures, BattlePauseCountdownAndResults) {
    srand48(7);
    VkEventSaver* store = VkEventSaver::getInstance();
    // No tutorials: this is a later battle of a player who has seen them.
    for (int key : {40001, 40002})
        store->setEventValue(key, 1);
    store->setEventValue(40003, 2);
    store->setEventValue(2, 1200);
    store->save();
    Global::instance()->resetDatas();

    plat::Director::getInstance().runWithScene(GameScene::create());
    TestScene::frames(200);
    GameScene* battle = GameScene::running();
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(battle->getUILayer(), nullptr);
    Global::instance()->score += 12345;
    Global::instance()->playerMoney += 67;
    Global::instance()->playerEnergy = ItemDropData::getLvJingYan(1) / 2;
    battle->setGameJinDu(33);
    TestScene::frames(160);
    const Canvas running = shoot("battle_hud");
    EXPECT_EQ(battle->getUILayer()->getShownScore(), Global::instance()->getScore());

    // The pause area of the HUD opens the menu; the bomb area waits while it is open.
    UILayer* hud = battle->getUILayer();
    TestScene::touch(plat::Vec2(hud->getPauseRect().getMidX(), hud->getPauseRect().getMidY()));
    GameMenuLayer* menu = battle->getGameMenuLayer();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(battle->getIsPaused());
    EXPECT_TRUE(battle->getBattleLayer()->getIsPauseUpdate());
    TestScene::touch(plat::Vec2(60, 30));
    EXPECT_FALSE(hud->getIsBombCooling());
    TestScene::frames(40);
    ASSERT_EQ(menu->getState(), GameMenuLayer::kStateOpen);
    const Canvas paused = shoot("pause");
    // The overlay dims the frozen battle beside the panel.
    EXPECT_LT(paused.brightness(300, 430, 480, 600), 0.85 * running.brightness(300, 430, 480, 600));

    TestScene::touch(menu->getResumeButton()->convertToWorldSpace(plat::Vec2(0, 0)));
    TestScene::frames(24 + 45);
    ASSERT_EQ(menu->getState(), GameMenuLayer::kStateCounting);
    const Canvas counting = shoot("countdown");
    // The panel has gone: the top of the canvas shows the dimmed battle again, not the panel's edge.
    EXPECT_NEAR(counting.brightness(60, 820, 420, 850), paused.brightness(60, 820, 420, 850), 20);
    TestScene::frames(160);
    EXPECT_FALSE(battle->getIsPaused());
    EXPECT_FALSE(battle->getBattleLayer()->getIsPauseUpdate());

    Global::instance()->score = 23456;
    Global::instance()->playerMoney = 89;
    store->setEventValue(7001, 4);
    plat::Director::getInstance().replaceScene(BalanceScene::create());
    TestScene::frames(300);
    shoot("results");
    store->load();
    EXPECT_EQ(store->getEventValue(2), 23456);
}

// Each boss, drawn alone on a black canvas wherever it can stop or wander, shows nothing above the bottom
// of the HUD's top band and nothing at the canvas edges: its picture never hides a counter and is never cut.
TEST_F(Pictures, BossesStayUnderTheHudAndOnTheCanvas) {
    const std::pair<const char*, std::function<EnemyObj*()>> bosses[] = {
        {"ship", [] { return BattleShip::create(); }},
        {"angel", [] { return BigAngle::create(); }},
        {"dragon", [] { return GreenDragon::create(); }},
    };
    const float H = plat::kCanvasHeight, cx = plat::kCanvasWidth / 2;
    for (const auto& [name, make] : bosses) {
        SCOPED_TRACE(name);
        TestScene stage;
        plat::Director::getInstance().replaceScene(stage.scene());
        BattleLayer* layer = BattleLayer::createEmpty();
        stage.scene()->addChild(layer);
        EnemyObj* boss = make();
        boss->setPosition(cx, H + 200);
        // The stop line the level tables give the bosses.
        boss->setStopLine(H - 150);
        layer->addEnemy(boss);
        TestScene::frames(2);
        // Frozen, so that no gun fires and only the boss is drawn.
        layer->setIsPauseUpdate(true);
        const float w = boss->getWanderWidth() / 2, h = boss->getWanderHeight() / 2;
        const float cy = H + boss->getWanderOffsetY();
        for (const plat::Vec2& at :
             {plat::Vec2(cx, boss->getStopLine()), plat::Vec2(cx - w, cy + h), plat::Vec2(cx + w, cy + h),
              plat::Vec2(cx - w, cy - h), plat::Vec2(cx + w, cy - h)}) {
            boss->setPosition(at);
            TestScene::frames(2);
            const Canvas canvas = shoot(std::string("boss_") + name);
            int above = 0, edge = 0;
            for (int y = 0; y < canvas.height; ++y)
                for (int x = 0; x < canvas.width; ++x) {
                    const uint8_t* c = &canvas.rgba[size_t((canvas.height - 1 - y) * canvas.width + x) * 4];
                    if (c[0] + c[1] + c[2] < 90) continue;
                    above += y > UILayer::kHudBottom;
                    edge += x == 0 || x == canvas.width - 1;
                }
            EXPECT_EQ(above, 0) << "at " << at.x << ", " << at.y;
            EXPECT_EQ(edge, 0) << "at " << at.x << ", " << at.y;
        }
    }
}

// The results follow the witch's fall a tenth of a second later: by then her burst must already light up the
// place where she flew, or the player never sees what happened.
TEST_F(Pictures, TheWitchsFallReadsBeforeTheResults) {
    srand48(7);
    VkEventSaver* store = VkEventSaver::getInstance();
    for (int key : {40001, 40002})
        store->setEventValue(key, 1);
    store->setEventValue(40003, 2);
    store->save();
    Global::instance()->resetDatas();
    plat::Director::getInstance().replaceScene(GameScene::create());
    TestScene::frames(120);
    GameScene* battle = GameScene::running();
    ASSERT_NE(battle, nullptr);
    PlayerPlane* witch = battle->getBattleLayer()->getPlayer();
    ASSERT_NE(witch, nullptr);
    const plat::Vec2 at = witch->getPosition();
    const int x0 = std::max(0, int(at.x) - 110), x1 = std::min(480, int(at.x) + 110);
    const int y0 = std::max(0, int(at.y) - 110), y1 = int(at.y) + 110;
    const Canvas flying = shoot("witch_flying");
    witch->beKilled();
    TestScene::frames(2);
    ASSERT_EQ(GameScene::running(), battle) << "the results came too early";
    const Canvas burst = shoot("witch_burst");
    EXPECT_GT(burst.brightness(x0, y0, x1, y1), 1.5 * flying.brightness(x0, y0, x1, y1));
}

} // namespace
