/*
 * Checks how the shared Global object steps through its map levels and which values a reset
 * restores. Both tests work on the same instance, so each sets the values it relies on first.
 */
#include "base/Global.h"

#include <gtest/gtest.h>

namespace {

TEST(Global, NextMapWrapsAfterFour) {
    Global& global = *Global::instance();
    // Starting from 1, the fourth call wraps from 4 back to 1.
    const int expected[] = {2, 3, 4, 1, 2};
    global.setMapLevel(1);
    for (int next : expected) {
        global.nextMap();
        EXPECT_EQ(global.getMapLevel(), next);
    }
}

TEST(Global, ResetLeavesTheInGameFlag) {
    Global& global = *Global::instance();
    global.setisInGame(true);
    // Each value is moved off its default first, so the reset has something to undo.
    global.score += 1200;
    global.playerMoney += 35;
    global.setPlayerEnergy(7);
    global.setLandMoveSpeed(9);
    global.setMapLevel(3);
    global.setisBuySkill(true);
    global.setisBuyDefence(true);
    global.setisBuyAttack(true);
    global.setisBuyRelive(true);
    global.setisBuyMoney(true);
    global.resetDatas();
    EXPECT_TRUE(global.getisInGame());
    EXPECT_EQ(global.getScore(), 0);
    EXPECT_EQ(global.getPlayerMoney(), 0);
    EXPECT_EQ(global.getPlayerEnergy(), 0);
    EXPECT_FLOAT_EQ(global.getLandMoveSpeed(), 5.0f);
    EXPECT_EQ(global.getMapLevel(), 1);
    EXPECT_FALSE(global.getisBuySkill() || global.getisBuyDefence() || global.getisBuyAttack() ||
                 global.getisBuyRelive() || global.getisBuyMoney());
    // The reset keeps this flag, so it is cleared by hand for later tests.
    global.setisInGame(false);
}

} // namespace
