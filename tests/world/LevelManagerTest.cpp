// The level tables: hit-point bonus, wave reading and its reuse past the table's end, the drop table's
// thresholds and records, and how bad content is skipped.

#include "LogCapture.h"

#include "base/Global.h"
#include "base/VkValue.h"
#include "battle/EnemyData.h"
#include "battle/LevelManager.h"
#include "enemy/EnemyObj.h"
#include "enemy/ItemDropData.h"
#include "save/VkEventSaver.h"

#include "plat/Types.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// BROOM_TEST_DIR is joined at run time to a std::string, so the result is a full path. The log
// checks below search for this same path, so it has to reach the manager unchanged.
std::string fixture(const std::string& name) {
    return std::string(BROOM_TEST_DIR) + "/fixtures/" + name;
}

// The tutorial path stays fixed because the manager turns to it only while event 9999 is 1. The
// wave table and the drop table are what the tests vary.
LevelManager::Tables tables(const std::string& normal, const std::string& items = "Items.xml") {
    LevelManager::Tables t;
    t.normal = fixture(normal);
    t.first = fixture("Tutorial.xml");
    t.items = fixture(items);
    return t;
}

// Lists the types in spawn order and leaves the enemies in the manager, so a caller that reads
// several waves clears the list itself between them.
std::vector<int> typesOf(LevelManager& manager) {
    std::vector<int> types;
    for (const auto& enemy : manager.getNewEnemies())
        types.push_back(enemy->getEnemyType());
    return types;
}

class LevelManagerTest : public ::testing::Test {
protected:
    // The event values, the money extra and the drop table's values are shared by the whole
    // process, so each test starts by putting them back: normal table (9999 at 0), no lesson
    // marker (9988), floor 1 (7001).
    void SetUp() override {
        VkEventSaver::getInstance()->setEventValue(9999, 0);
        VkEventSaver::getInstance()->setEventValue(9988, 0);
        VkEventSaver::getInstance()->setEventValue(7001, 1);
        Global::instance()->setisBuyMoney(false);
        ItemDropData::resetTableValues();
    }
};

// The pairs sit on both sides of each step, where the factor per wave goes 2, 2.5, 3, 4, 5. Wave
// 160 gives 2 * 160 = 320, and wave 161 gives 2.5 * 161 = 402.5, cut to 402.
TEST_F(LevelManagerTest, HitPointBonusGrowsInSteps) {
    const struct {
        int wave, bonus;
    } cases[] = {{1, 2},      {160, 320},  {161, 402},  {320, 800},  {321, 963},
                 {480, 1440}, {481, 1924}, {640, 2560}, {641, 3205}, {1000, 5000}};
    for (const auto& c : cases)
        EXPECT_EQ(LevelManager::getHpBonus(c.wave), c.bonus) << "wave " << c.wave;
}

TEST_F(LevelManagerTest, EnemiesGetBonusPositionStopLineAndSharedDropRow) {
    LevelManager manager(tables("Stages.xml"));
    // readData() moves to the next wave before it reads, so 159 here means wave 160. Its table
    // wave is (160 - 1) % 12 + 1 = 4, while the bonus comes from the real number: 5 + 320 = 325.
    manager.setWaveNumber(159);
    manager.setProgressStep(0);
    manager.readData();
    ASSERT_EQ(manager.getNewEnemies().size(), 1u);
    const EnemyObj* enemy = manager.getNewEnemies()[0].get();
    // Wave 160 of a table whose last wave is 12 reads table wave 4: a copter with "Hp" 5 at x 160, y 150.
    EXPECT_EQ(enemy->getEnemyType(), 0);
    EXPECT_FLOAT_EQ(enemy->getHp()->getMaxValue(), 325);
    EXPECT_FLOAT_EQ(enemy->getHp()->getValue(), 325);
    EXPECT_FLOAT_EQ(enemy->getPositionX(), 160);
    // The table's y does not place the enemy. It starts 200 above the canvas, and y, counted down
    // from the top edge, becomes the line where it stops.
    EXPECT_FLOAT_EQ(enemy->getPositionY(), plat::kCanvasHeight + 200);
    EXPECT_FLOAT_EQ(enemy->getStopLine(), plat::kCanvasHeight - 150);
    // This compares pointers: the enemy refers to the manager's own row for its type and holds no
    // copy of it.
    EXPECT_EQ(enemy->getDropData(), manager.getDropData(0));
}

TEST_F(LevelManagerTest, WavesPastTheTableReuseItWhileTheBonusKeepsGrowing) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Cycle.xml"));
    EXPECT_EQ(manager.getTableWaveCount(fixture("Cycle.xml")), 3);
    std::vector<std::vector<int>> types;
    std::vector<float> firstHp;
    // Seven waves over a table of three make two full passes and the start of a third, so table
    // wave 1 is met three times.
    for (int w = 1; w <= 7; ++w) {
        manager.readData();
        types.push_back(typesOf(manager));
        // An empty wave is stored as -1 so that firstHp[i] still belongs to wave i + 1.
        firstHp.push_back(
            manager.getNewEnemies().empty() ? -1 : manager.getNewEnemies()[0]->getHp()->getMaxValue());
        // Without this, the next round would find this wave's enemies in the list as well, and
        // element 0 would be an old one.
        manager.getNewEnemies().clear();
    }
    const std::vector<std::vector<int>> expected = {{0, 1}, {2}, {7}, {0, 1}, {2}, {7}, {0, 1}};
    EXPECT_EQ(types, expected);
    EXPECT_EQ(manager.getWaveNumber(), 7);
    // Wave 1 and its reuses at waves 4 and 7: "Hp" 5 plus 2, 8 and 14.
    EXPECT_FLOAT_EQ(firstHp[0], 7);
    EXPECT_FLOAT_EQ(firstHp[3], 13);
    EXPECT_FLOAT_EQ(firstHp[6], 19);
    // Wave 3's dragon, "Hp" -500 against a bonus of 6, can still be destroyed.
    EXPECT_FLOAT_EQ(firstHp[2], 1);
}

TEST_F(LevelManagerTest, UnknownTypeIsSkippedWithOneLineAndTheRestSpawns) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Cycle.xml"));
    manager.readData();
    manager.getNewEnemies().clear();
    // The first read only steps past wave 1. Its lines are dropped here so that the counts below
    // speak of wave 2 alone.
    log.lines.clear();
    manager.readData();
    EXPECT_EQ(typesOf(manager), std::vector<int>{2});
    // One line in total, and one with the full text: together they show that the single complaint
    // names the file, the wave and the type.
    ASSERT_EQ(log.count("unknown enemy type"), 1);
    EXPECT_EQ(log.count("Cycle.xml wave 2: unknown enemy type 12"), 1);
}

TEST_F(LevelManagerTest, RecordsMissingRequiredValuesAreSkippedWithALine) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Cycle.xml"));
    // The next read is wave 3, whose only complete record is the dragon, type 7. The records
    // lacking a value spawn nothing, and the dragon keeps its own 2.5.
    manager.setWaveNumber(2);
    manager.readData();
    EXPECT_EQ(typesOf(manager), std::vector<int>{7});
    EXPECT_EQ(log.count("EnemyData3 lacks \"attackTime\""), 1);
    EXPECT_EQ(log.count("EnemyData3 lacks \"x\""), 1);
    EXPECT_FLOAT_EQ(manager.getNewEnemies()[0]->getAttackTime(), 2.5f);
}

TEST_F(LevelManagerTest, OnlyTheTwoBigBossesReadTheirAttackTime) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Stages.xml"));
    manager.setWaveNumber(8);
    manager.readData();
    ASSERT_EQ(manager.getNewEnemies().size(), 1u);
    EXPECT_EQ(manager.getNewEnemies()[0]->getEnemyType(), 5);
    EXPECT_FLOAT_EQ(manager.getNewEnemies()[0]->getAttackTime(), 3.0f);

    LevelManager cycle(tables("Cycle.xml"));
    // Called for the log line it leads to, so the count itself is not used. No wave is read from
    // this manager, which means the attack time is logged without any enemy being spawned.
    cycle.getTableWaveCount(fixture("Cycle.xml"));
    EXPECT_EQ(log.countEqual("7 m_attackTime = 2.500000 "), 1);
}

TEST_F(LevelManagerTest, UnreadableTablesGiveEmptyWavesAndOneLineEach) {
    // The capture is created inside the loop, so each file's lines are counted from zero. Three
    // reads of one table must give one line, which shows that the failure is not reported again at
    // each wave.
    for (const char* name : {"Missing.xml", "Broken.xml", "Empty.xml"}) {
        LogCapture log(LogCapture::Stderr::Silence);
        LevelManager manager(tables(name));
        for (int w = 0; w < 3; ++w)
            manager.readData();
        EXPECT_TRUE(manager.getNewEnemies().empty()) << name;
        // The wave number advances even when nothing could be read.
        EXPECT_EQ(manager.getWaveNumber(), 3) << name;
        EXPECT_EQ(log.count("level table (" + fixture(name) + ")"), 1) << name;
        EXPECT_FALSE(log.contains("has no enemies")) << name;
    }
}

TEST_F(LevelManagerTest, ProgressStepRunsOneToNineThenTwoToNine) {
    LevelManager manager(tables("Stages.xml"));
    std::vector<int> steps;
    for (int w = 0; w < 19; ++w) {
        manager.readData();
        manager.getNewEnemies().clear();
        steps.push_back(manager.getProgressStep());
    }
    // The first round has nine steps and later ones eight, so wave 10 is at step 2, wave 17 at
    // step 9, and wave 18 at step 2 again.
    const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3, 4, 5, 6, 7, 8, 9, 2, 3};
    EXPECT_EQ(steps, expected);
}

TEST_F(LevelManagerTest, StageChangesAtEveryNinthWaveAndRaisesTheFloor) {
    LevelManager manager(tables("Stages.xml"));
    const struct {
        int wave;
        // Wave 0 is divisible by nine but must not count as a change.
        bool change;
    } cases[] = {{0, false}, {3, false}, {8, false}, {9, true}, {10, false}, {18, true}, {27, true}};
    int floor = 1;
    for (const auto& c : cases) {
        manager.setWaveNumber(c.wave);
        // Asked once per case, because the expected floor counts one raise for each change. The
        // floor is then checked after unchanged waves too, and ends at 4 after waves 9, 18 and 27.
        EXPECT_EQ(manager.isChangeMap(), c.change) << "wave " << c.wave;
        if (c.change) ++floor;
        EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(7001), floor) << "wave " << c.wave;
    }
}

TEST_F(LevelManagerTest, TutorialTableSetsTheLessonMarkers) {
    VkEventSaver::getInstance()->setEventValue(9999, 1);
    LevelManager manager(tables("Stages.xml"));
    std::vector<int> markers;
    for (int w = 0; w < 5; ++w) {
        manager.readData();
        markers.push_back(VkEventSaver::getInstance()->getEventValue(9988));
        // The tutorial's table holds only copters with "Hp" 1.
        ASSERT_EQ(manager.getNewEnemies().size(), 1u);
        EXPECT_FLOAT_EQ(manager.getNewEnemies()[0]->getHp()->getMaxValue(), 1 + 2 * (w + 1));
        manager.getNewEnemies().clear();
    }
    // The marker is set by waves 3 and 5. Wave 4 still shows wave 3's value, since nothing resets
    // it in between.
    const std::vector<int> expected = {0, 0, 72720, 72720, 71710};
    EXPECT_EQ(markers, expected);
    VkEventSaver::getInstance()->setEventValue(9999, 0);
}

TEST_F(LevelManagerTest, DropTableFillsThresholdsAndTheDotEnergy) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Stages.xml"));
    // Two rows of type 2: the later one's 170.9 gives level 3; the row lacking "Weapon" says nothing.
    const int expected[] = {60, 0, 170, 0, 7};
    // The thresholds are whole numbers and the fraction is cut, not rounded: 170.9 reads as 170. A
    // row of type n sets level n + 1.
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(ItemDropData::getLvJingYan(level), expected[level - 1]) << "level " << level;
    // Levels outside 1 to 5 fall back to 100.
    for (int n : {0, 6, -1})
        EXPECT_EQ(ItemDropData::getLvJingYan(n), 100) << n;
    EXPECT_FLOAT_EQ(ItemDropData::getFenShu(), 7);
    EXPECT_EQ(log.count("row 3 lacks \"Weapon\""), 1);
    EXPECT_EQ(log.count("rows for 5 of the 8 enemy types"), 1);
    // Every row keeps its place; the skipped one is empty, and types past the table have none.
    ASSERT_EQ(manager.getDropTable().size(), 5u);
    EXPECT_FLOAT_EQ(manager.getDropData(3)->getMoneyPersent(), 0);
    EXPECT_FLOAT_EQ(manager.getDropData(4)->getMoneyPersent(), 45);
    // Both ends of the range give null, so a caller has to check the result before using it.
    EXPECT_EQ(manager.getDropData(5), nullptr);
    EXPECT_EQ(manager.getDropData(-1), nullptr);
}

// The energy of a dot is the table's own "dotEnergy" value, not the meaning of whichever row comes last; a
// table without one (or with one that is no number) keeps the last row's "Laser".
TEST_F(LevelManagerTest, TheDotEnergyIsTheTablesOwnValue) {
    struct Case {
        const char* table;
        float energy;
        int complaints;
    };
    for (const Case& c :
         {Case{"Items.xml", 7, 0}, Case{"DotEnergyText.xml", 150, 1}, Case{"DotEnergy.xml", 3, 0}}) {
        // The values are static and outlive the manager, so without this reset one table's energy
        // could show up in the next case.
        ItemDropData::resetTableValues();
        LogCapture log(LogCapture::Stderr::Silence);
        LevelManager manager(tables("Stages.xml", c.table));
        EXPECT_FLOAT_EQ(ItemDropData::getFenShu(), c.energy) << c.table;
        EXPECT_EQ(log.count("dotEnergy"), c.complaints) << c.table;
    }
    // The loop ended with DotEnergy.xml, so these are its values: the energy came from the table's
    // own 3, yet the last row's 150 still became the threshold of level 2.
    EXPECT_EQ(ItemDropData::getLvJingYan(2), 150) << "the last row still sets its level's threshold";
}

TEST_F(LevelManagerTest, EnemyWithoutDropRowKeepsItsOwnEmptyOne) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Stages.xml"));
    manager.setWaveNumber(8);
    manager.readData(); // the turret ship, type 5: the drop table stops at type 4
    ASSERT_EQ(manager.getNewEnemies().size(), 1u);
    // The manager has no row for type 5, but the enemy still returns a usable one with zero chance
    // and zero coins, so code that asks an enemy for its drops gets no null here.
    const ItemDropData* own = manager.getNewEnemies()[0]->getDropData();
    ASSERT_NE(own, nullptr);
    EXPECT_FLOAT_EQ(own->getMoneyPersent(), 0);
    EXPECT_EQ(own->getMoneyNum(), 0);
}

TEST_F(LevelManagerTest, CoinCountFollowsTheChanceAndTheMoneyExtra) {
    LevelManager manager(tables("Stages.xml"));
    const ItemDropData* sure = manager.getDropData(0);  // 100 %, 3 coins
    const ItemDropData* never = manager.getDropData(1); // 0 %
    // The coin count is drawn at random, so the certain and the impossible chance are repeated to
    // show that they hold on each draw.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(sure->checkMoneyNum(), 3);
        EXPECT_EQ(never->checkMoneyNum(), 0);
    }
    Global::instance()->setisBuyMoney(true);
    EXPECT_EQ(sure->checkMoneyNum(), 6);
    // Left on, this would double the coins counted below, from about 900 to about 1800.
    Global::instance()->setisBuyMoney(false);
    // 45 %: over many kills about that share gives its one coin.
    int coins = 0;
    // The expected count is 2000 * 0.45 = 900. The standard deviation is about 22, so the limits
    // of 100 either way leave over four of them and a chance failure is very rare.
    for (int i = 0; i < 2000; ++i)
        coins += manager.getDropData(4)->checkMoneyNum();
    EXPECT_GT(coins, 800);
    EXPECT_LT(coins, 1000);
}

TEST_F(LevelManagerTest, DropNumbersOutOfRangeAreHeldToItWithALineNamingTheFile) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Stages.xml", "HugeItems.xml"));
    // A billion coins a kill would hang the battle; doubled by the money extra, INT_MAX would overflow.
    Global::instance()->setisBuyMoney(true);
    // The count is held to 200 first and doubled afterwards, which gives 400. Row 2 is within
    // range: its 4 coins become 8.
    EXPECT_EQ(manager.getDropData(0)->checkMoneyNum(), 400);
    EXPECT_EQ(manager.getDropData(1)->checkMoneyNum(), 400);
    EXPECT_EQ(manager.getDropData(2)->checkMoneyNum(), 8);
    Global::instance()->setisBuyMoney(false);
    EXPECT_FLOAT_EQ(manager.getDropData(0)->getMoneyPersent(), 100);
    EXPECT_FLOAT_EQ(manager.getDropData(1)->getWeapon(), 0);
    EXPECT_EQ(ItemDropData::getLvJingYan(1), 1000000);
    EXPECT_FLOAT_EQ(ItemDropData::getFenShu(), 60);
    const std::vector<std::string> lines = log.linesStartingWith("LevelManager ~~ drop table");
    // Two rows out of range and the closing summary. A row's values share one line, and row 2 gets
    // none. The assertion also protects the indexing below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("HugeItems.xml) row 0 holds values out of range"), std::string::npos);
    EXPECT_NE(lines[0].find("moneyNum=\"1000000000\" (read as 200)"), std::string::npos);
    EXPECT_NE(lines[1].find("row 1 holds values out of range: Weapon=\"-5\" (read as 0)"), std::string::npos);
    EXPECT_NE(lines[2].find("rows for 3 of the 8"), std::string::npos);
}

TEST_F(LevelManagerTest, SpawnNumbersOutOfRangeAreHeldToItWithALineNamingTheFile) {
    LogCapture log(LogCapture::Stderr::Silence);
    LevelManager manager(tables("Huge.xml"));
    // The next read is wave 641, with a bonus of 5 * 641 = 3205.
    manager.setWaveNumber(640);
    manager.readData();
    ASSERT_EQ(typesOf(manager), (std::vector<int>{0, 7, 1}));
    const auto& enemies = manager.getNewEnemies();
    // Hit points near INT_MAX plus the bonus of wave 641 would overflow; they are held to a million.
    EXPECT_FLOAT_EQ(enemies[0]->getHp()->getMaxValue(), 1000000 + 3205);
    EXPECT_FLOAT_EQ(enemies[0]->getPositionX(), plat::kCanvasWidth);
    // A y of -50 is held to 0, so the stop line is the top edge itself.
    EXPECT_FLOAT_EQ(enemies[0]->getStopLine(), plat::kCanvasHeight);
    EXPECT_FLOAT_EQ(enemies[1]->getHp()->getMaxValue(), 1);
    EXPECT_FLOAT_EQ(enemies[1]->getAttackTime(), 0.5f);
    // This record is within range: its 40 is used as it stands and it adds no line, which is why
    // only two are expected below.
    EXPECT_FLOAT_EQ(enemies[2]->getHp()->getMaxValue(), 40 + 3205);
    const std::vector<std::string> lines = log.linesStartingWith("LevelManager ~~ level table");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(
        lines[0].find("Huge.xml) EnemyData1 (line 4) holds values out of range: Hp=\"2147483000\" (read "
                      "as 1e+06), x=\"100000\" (read as 480), y=\"-50\" (read as 0)"),
        std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("attackTime=\"0\" (read as 0.5)"), std::string::npos) << lines[1];
}

} // namespace
