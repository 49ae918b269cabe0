// The results board: the run stored once (a beaten best score, the coins added to the gold total, Global
// reset, saved), the opening steps, the counting and the touch that ends it, and the two buttons.

#include "LogCapture.h"
#include "MenuTestSupport.h"
#include "ScratchDir.h"

#include "base/Global.h"
#include "engine/spritex/VkSpriteX.h"
#include "menu/HighScoreLayer.h"
#include "plat/Director.h"
#include "plat/FileUtils.h"
#include "plat/TouchDispatcher.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayerManager.h"

#include <gtest/gtest.h>

#include <climits>

using menutest::Below;
using menutest::TestScene;

namespace {

class Results : public ::testing::Test {
protected:
    void SetUp() override {
        store->setEventValue(1, 100);
        store->setEventValue(2, 1000);
        store->setEventValue(7001, 3);
        store->save();
    }
    void TearDown() override { Global::instance()->resetDatas(); }

    HighScoreLayer* open(int score, int coins) {
        Global::instance()->setScore(score);
        Global::instance()->setPlayerMoney(coins);
        HighScoreLayer* board = HighScoreLayer::create();
        board->setSceneMove([this](int tag) { moves.push_back(tag); });
        scene.stack()->pushLayer(board);
        return board;
    }
    // The middle of a button's touch area on the canvas.
    static plat::Vec2 middleOf(VkSpxButton* button) {
        plat::Rect area;
        if (!button->getSprite()->getCollision(0, area)) button->getSprite()->getFrameBounds(area);
        return button->convertToWorldSpace(plat::Vec2(area.getMidX(), area.getMidY()));
    }

    VkEventSaver* store = VkEventSaver::getInstance();
    TestScene scene;
    std::vector<int> moves;
};

TEST_F(Results, StoresTheRunOnceAndResetsGlobal) {
    const struct {
        int score, coins;
        bool record;
        int best, gold;
    } cases[] = {
        {1500, 30, true, 1500, 130},
        {1000, 7, false, 1000, 107},     // equal to the best: no record
        {999, 0, false, 1000, 100},      // no coins: the gold total stays
        {999, 12, false, 1000, INT_MAX}, // a total near the limit stops there instead of turning negative
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        SetUp();
        if (c.gold == INT_MAX) store->setEventValue(1, INT_MAX - 8);
        HighScoreLayer* board = open(c.score, c.coins);
        EXPECT_EQ(board->getIsNewRecord(), c.record);
        EXPECT_EQ(board->getRunScore(), c.score);
        EXPECT_EQ(board->getRunCoins(), c.coins);
        EXPECT_EQ(Global::instance()->getScore(), 0);
        EXPECT_EQ(Global::instance()->getPlayerMoney(), 0);
        // Stored once: neither a second call nor entering again stores what Global holds now.
        Global::instance()->setScore(5000);
        Global::instance()->setPlayerMoney(50);
        board->saveGameData();
        board->onExit();
        board->onEnter();
        // What was saved survives a load.
        store->load();
        EXPECT_EQ(store->getEventValue(2), c.best);
        EXPECT_EQ(store->getEventValue(1), c.gold);
        board->setIsDead(true);
        TestScene::frame();
    }
}

TEST_F(Results, OpensInStepsAndShowsTheRecordBadgeOnlyForARecord) {
    HighScoreLayer* record = open(2000, 5);
    TestScene::frames(59);
    EXPECT_EQ(record->getState(), HighScoreLayer::kStateOpening);
    TestScene::frames(2);
    EXPECT_EQ(record->getState(), HighScoreLayer::kStateButtons);
    ASSERT_NE(record->getPlayAgainButton(), nullptr);
    ASSERT_NE(record->getMainMenuButton(), nullptr);
    ASSERT_NE(record->getRecordBadge(), nullptr);
    EXPECT_GT(record->getRecordBadge()->getScale(), 2.5f);
    TestScene::frames(30);
    EXPECT_EQ(record->getState(), HighScoreLayer::kStateCounting);
    EXPECT_EQ(record->getPlayAgainButton()->getPosition(), plat::Vec2(80, 10));
    EXPECT_EQ(record->getMainMenuButton()->getPosition(), plat::Vec2(plat::kCanvasWidth - 80, 10));
    EXPECT_FLOAT_EQ(record->getRecordBadge()->getScale(), 1);
    record->setIsDead(true);
    TestScene::frame();

    HighScoreLayer* plain = open(10, 5);
    TestScene::frames(100);
    EXPECT_EQ(plain->getState(), HighScoreLayer::kStateCounting);
    EXPECT_EQ(plain->getRecordBadge(), nullptr);
}

// The rays turn about the middle of the badge as it is drawn (the badge's picture is not centred on its
// node).
TEST_F(Results, TheRaysTurnAboutTheMiddleOfTheBadge) {
    HighScoreLayer* record = open(2000, 5);
    TestScene::frames(100);
    VkSpriteX* badge = record->getRecordBadge();
    ASSERT_NE(badge, nullptr);
    plat::Rect drawn;
    ASSERT_TRUE(badge->getFrameBounds(drawn));
    const plat::Vec2 middle(drawn.getMidX() - badge->getPositionX(), drawn.getMidY() - badge->getPositionY());
    VkSpriteX* rays = nullptr;
    for (plat::Node* child : badge->getChildren())
        if (auto* spx = dynamic_cast<VkSpriteX*>(child)) rays = spx;
    ASSERT_NE(rays, nullptr);
    EXPECT_NEAR(rays->getPositionX(), middle.x, 2);
    EXPECT_NEAR(rays->getPositionY(), middle.y, 2);
}

TEST_F(Results, CountsUpToTheStoredRunNotToGlobal) {
    HighScoreLayer* board = open(2345, 250);
    for (int n = 0; n < 120 && board->getState() != HighScoreLayer::kStateCounting; ++n)
        TestScene::frame();
    ASSERT_EQ(board->getState(), HighScoreLayer::kStateCounting);
    EXPECT_EQ(board->getScoreDisplay()->getValue(), 0);
    // Whatever Global holds now belongs to no run of this board.
    Global::instance()->setScore(99999);
    Global::instance()->setPlayerMoney(9999);
    std::vector<int> scores;
    for (int n = 0; n < 200; ++n) {
        TestScene::frame();
        if (scores.empty() || scores.back() != board->getScoreDisplay()->getValue())
            scores.push_back(board->getScoreDisplay()->getValue());
    }
    EXPECT_EQ(board->getScoreDisplay()->getValue(), 2345);
    EXPECT_EQ(board->getCoinDisplay()->getValue(), 250);
    EXPECT_EQ(board->getFloorDisplay()->getValue(), 3);
    ASSERT_GE(scores.size(), 3u);
    EXPECT_EQ(scores[0], 1000);
    EXPECT_EQ(scores[1], 2000);
    EXPECT_EQ(scores[2], 2100);
}

TEST_F(Results, ATouchIsClaimedAndDuringTheCountingShowsTheFinalValues) {
    Below below;
    plat::Director::getInstance().getTouchDispatcher().addTargetedDelegate(&below, 0, true);
    HighScoreLayer* board = open(54321, 777);
    TestScene::touch(plat::Vec2(240, 500));
    EXPECT_EQ(board->getState(), HighScoreLayer::kStateOpening);
    TestScene::frames(91);
    ASSERT_EQ(board->getState(), HighScoreLayer::kStateCounting);
    TestScene::frames(3);
    ASSERT_LT(board->getScoreDisplay()->getValue(), 54321);
    TestScene::touch(plat::Vec2(240, 500));
    EXPECT_EQ(board->getState(), HighScoreLayer::kStateDone);
    EXPECT_EQ(board->getScoreDisplay()->getValue(), 54321);
    EXPECT_EQ(board->getCoinDisplay()->getValue(), 777);
    TestScene::frames(5);
    EXPECT_EQ(board->getScoreDisplay()->getValue(), 54321);
    EXPECT_EQ(below.began, 0);
    plat::Director::getInstance().getTouchDispatcher().removeTargetedDelegate(&below);
}

TEST_F(Results, TheButtonsLeadToTheirScenesOnce) {
    HighScoreLayer* board = open(10, 0);
    TestScene::frames(100);
    TestScene::touch(middleOf(board->getMainMenuButton()));
    TestScene::touch(middleOf(board->getPlayAgainButton()));
    EXPECT_EQ(moves, (std::vector<int>{HighScoreLayer::kTagMainMenu}));
    board->setIsDead(true);
    TestScene::frame();
    moves.clear();
    HighScoreLayer* again = open(10, 0);
    TestScene::frames(100);
    TestScene::touch(middleOf(again->getPlayAgainButton()));
    EXPECT_EQ(moves, (std::vector<int>{HighScoreLayer::kTagPlayAgain}));
}

// Under the board: the run's time, kills and bosses as Global held them at the end of the run, and the best
// score to beat (the previous best when this run set a new one).
TEST_F(Results, TheRunsPanelShowsTimeKillsBossesAndTheBestToBeat) {
    const struct {
        int score;
        float seconds;
        const char* time;
        int statsLook;
    } cases[] = {
        {1500, 125.4f, "2:05", 3}, // a record: the panel says "previous best"
        {1000, 59.9f, "0:59", 2},  // equal to the best is no record
        {10, 600, "10:00", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        SetUp();
        Global::instance()->runSeconds = c.seconds;
        Global::instance()->kills = 57;
        Global::instance()->bossKills = 2;
        HighScoreLayer* board = open(c.score, 0);
        EXPECT_EQ(Global::instance()->kills, 0) << "the record is copied before Global is reset";
        Global::instance()->kills = 999;
        TestScene::frames(100);
        ASSERT_EQ(board->getState(), HighScoreLayer::kStateCounting);
        EXPECT_EQ(board->getTimeText(), c.time);
        ASSERT_NE(board->getKillDisplay(), nullptr);
        EXPECT_EQ(board->getKillDisplay()->getValue(), 57);
        EXPECT_EQ(board->getBossDisplay()->getValue(), 2);
        EXPECT_EQ(board->getBestDisplay()->getValue(), 1000);
        ASSERT_NE(board->getStatsPanel(), nullptr);
        EXPECT_EQ(board->getStatsPanel()->getAction(), c.statsLook);
        board->setIsDead(true);
        TestScene::frame();
    }
}

TEST_F(Results, AFailedSaveIsLoggedAndTheBoardStillWorks) {
    plat::FileUtils& files = plat::FileUtils::getInstance();
    const std::string saves = files.getWritablePath();
    // A writable "folder" that is a file: the database cannot be opened.
    ScratchDir scratch("menu_blocked", ScratchDir::Scope::Test);
    scratch.write("blocked", "not a folder");
    files.setWritablePath(scratch.file("blocked"));
    LogCapture log;
    HighScoreLayer* board = open(3000, 12);
    files.setWritablePath(saves);
    EXPECT_TRUE(log.contains("HighScoreLayer::saveGameData ~~"));
    EXPECT_TRUE(board->getIsNewRecord());
    EXPECT_EQ(Global::instance()->getScore(), 0);
    TestScene::frames(91);
    TestScene::touch(plat::Vec2(240, 500));
    EXPECT_EQ(board->getScoreDisplay()->getValue(), 3000);
    EXPECT_EQ(board->getCoinDisplay()->getValue(), 12);
}

} // namespace
