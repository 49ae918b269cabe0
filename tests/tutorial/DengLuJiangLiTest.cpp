/*
 * Exercises the seven-day log-in reward: what the panel shows for a day, what a claim pays, when a
 * claim is due, and the day numbers behind it. The tests fix the clock or write the store's keys
 * directly, then act through the panel and read back its sprites or the saved values. The claimed
 * state joins the ways to claim: once the button or teacherLingQu has set it, a later lingQu pays
 * nothing.
 */
#include "TutorialTestSupport.h"

#include "menu/CurTime.h"
#include "menu/DengLuJiangLi.h"
#include "plat/Menu.h"
#include "plat/Sprite.h"
#include "save/VkEventSaver.h"
#include "ui/VkUILayerManager.h"

#include <ctime>
#include <vector>

namespace {

using tutorialtest::TutorialTest;

// Keys in the event store. kRewardDay holds the day number of the last claim and kRewardCycle
// which day of the seven it was; a key that was never written reads as -1.
constexpr int kGold = 1, kBombs = 7101, kShields = 7102, kRewardDay = 40004, kRewardCycle = 40005;

// Fixes the clock at noon of a local date and answers the date's day number.
void fixDate(int year, int month, int day) {
    // mktime takes years from 1900 and months from 0, and tm_isdst = -1 lets it work out daylight
    // saving itself. Noon leaves hours on either side, so a shifted hour cannot change the date.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    CurTime::setFixedNow(std::mktime(&local));
}

class DengLuJiangLiTest : public TutorialTest {
protected:
    // A panel at the canvas centre, in the running scene.
    DengLuJiangLi* panel(int day) {
        DengLuJiangLi* p = DengLuJiangLi::create(day);
        p->setPosition(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2);
        scene->addChild(p);
        return p;
    }
    // The claim button: the menu at (-100, -40) and the item's lower-left corner at (0, -235) in it.
    void tapClaim() { tap(plat::kCanvasWidth / 2 - 100 + 10, plat::kCanvasHeight / 2 - 275 + 10); }
};

TEST_F(DengLuJiangLiTest, StampsEarlierDaysUncoversTodayAndShadesTheRest) {
    struct Case {
        int day;
        std::vector<int> stamped;
        std::vector<int> shaded;
    };
    const std::vector<Case> cases = {
        {1, {}, {2, 3, 4, 5, 6, 7}},
        {4, {1, 2, 3}, {5, 6, 7}},
        {7, {1, 2, 3, 4, 5, 6}, {}},
    };
    for (const Case& c : cases) {
        plat::RefPtr<DengLuJiangLi> p(DengLuJiangLi::create(c.day));
        std::vector<int> stamped, shaded;
        for (int d = 1; d <= DengLuJiangLi::kDays; ++d) {
            ASSERT_NE(p->getStamp(d), nullptr);
            if (p->getStamp(d)->isVisible()) {
                stamped.push_back(d);
                EXPECT_EQ(p->getStamp(d)->getPosition(), DengLuJiangLi::stampPosition(d));
            }
            if (p->getShade(d)->isVisible()) shaded.push_back(d);
        }
        EXPECT_EQ(stamped, c.stamped) << "day " << c.day;
        EXPECT_EQ(shaded, c.shaded) << "day " << c.day;
    }
    EXPECT_EQ(DengLuJiangLi::stampPosition(5), plat::Vec2(-110, -120));
}

// The unset gold reads -1, but the payment must count from 0: 500 is stored, not 499. The second
// tap and the direct lingQu call find the day claimed and add nothing.
TEST_F(DengLuJiangLiTest, ClaimOnAFreshInstallPaysExactlyTheRewardOnce) {
    ASSERT_EQ(VkEventSaver::getInstance()->getEventValue(kGold), -1);
    DengLuJiangLi* p = panel(1);
    tapClaim();
    EXPECT_TRUE(p->getIsClaimed());
    EXPECT_TRUE(p->getStamp(1)->isVisible());
    tapClaim();
    p->lingQu();
    EXPECT_EQ(savedValue(kGold), 500);
}

// Day 2 pays 1000 gold and 1 bomb, so 20 becomes 1020 and 3 becomes 4. Day 7 takes the bombs from
// 4 to 8, and its 2 shields go to a key this test has not written.
TEST_F(DengLuJiangLiTest, DayRewardsAddToWhatIsStored) {
    VkEventSaver::getInstance()->setEventValue(kGold, 20);
    VkEventSaver::getInstance()->setEventValue(kBombs, 3);
    panel(2)->lingQu();
    EXPECT_EQ(savedValue(kGold), 1020);
    EXPECT_EQ(savedValue(kBombs), 4);
    panel(7)->lingQu();
    EXPECT_EQ(savedValue(kBombs), 8);
    EXPECT_EQ(savedValue(kShields), 2);
}

TEST_F(DengLuJiangLiTest, ShieldEventBlocksTheButtonAndTeacherClaimPaysNothing) {
    DengLuJiangLi* p = panel(1);
    p->setIsShieldEvent(true);
    tapClaim();
    EXPECT_FALSE(p->getIsClaimed());
    EXPECT_FALSE(p->getStamp(1)->isVisible());
    EXPECT_EQ(p->getNumberOfRunningActions(), 0);

    p->setIsShieldEvent(false);
    p->teacherLingQu();
    EXPECT_TRUE(p->getIsClaimed());
    EXPECT_TRUE(p->getStamp(1)->isVisible());
    // teacherLingQu has marked the day as claimed, so this ordinary claim is refused too and the
    // gold key stays unwritten at -1.
    p->lingQu();
    EXPECT_EQ(savedValue(kGold), -1);
}

TEST_F(DengLuJiangLiTest, ClaimStampsAndSendsThePanelOffTheTop) {
    DengLuJiangLi* p = panel(3);
    p->setTeacher();
    EXPECT_EQ(p->getClaimMenu()->getPositionX(), -500);
    p->teacherLingQu();
    EXPECT_EQ(p->getStamp(3)->getScale(), 4);
    // The stamp shrinks from scale 4 to 1 within 20 frames while the panel stays put; the panel
    // then needs at most 50 more to reach twice the canvas height.
    frames(20);
    EXPECT_EQ(p->getStamp(3)->getScale(), 1);
    EXPECT_EQ(p->getStamp(3)->getPosition(), DengLuJiangLi::stampPosition(3));
    EXPECT_EQ(p->getPositionY(), plat::kCanvasHeight / 2);
    frames(50);
    EXPECT_NEAR(p->getPositionY(), 2 * plat::kCanvasHeight, 0.01);
}

TEST_F(DengLuJiangLiTest, EveryCardAndItsStampSitOnTheBoard) {
    plat::RefPtr<DengLuJiangLi> p(DengLuJiangLi::create(1));
    plat::RefPtr<plat::Sprite> board(plat::Sprite::create("r4/DengLuBg.png"));
    ASSERT_TRUE(board);
    // The board's rim is drawn about a dozen units wide.
    const float inside = board->getContentSize().width / 2 - 12;
    for (int d = 1; d <= DengLuJiangLi::kDays; ++d) {
        const float card = p->getShade(d)->getContentSize().width / 2;
        const float stamp = p->getStamp(d)->getContentSize().width / 2;
        EXPECT_LE(std::abs(DengLuJiangLi::slotPosition(d).x) + card, inside) << "day " << d;
        EXPECT_LE(std::abs(DengLuJiangLi::stampPosition(d).x - DengLuJiangLi::slotPosition(d).x) + stamp,
                  card + 2)
            << "day " << d << ": the stamp lands on its card";
    }
}

TEST_F(DengLuJiangLiTest, TheDayDueFollowsTheClaimsOfTheCycle) {
    struct Case {
        const char* what;
        int lastDay; // relative to today; 1000 for no claim on record
        int cycle;
        int due;
    };
    // A due of 0 means there is nothing to claim. A claim dated yesterday carries the cycle on, so
    // 6 gives 7, and 7 wraps to 1. A gap of two days starts again at 1, and a claim dated in the
    // future gives 0.
    const Case cases[] = {{"claimed today", 0, 3, 0},        {"claimed yesterday", -1, 1, 2},
                          {"sixth yesterday", -1, 6, 7},     {"the week done", -1, 7, 1},
                          {"a missed day", -2, 3, 1},        {"clock set back", 3, 2, 0},
                          {"no claim on record", 1000, 0, 0}};
    fixDate(2026, 3, 1);
    const int today = 20513;
    for (const Case& c : cases) {
        VkEventSaver* store = VkEventSaver::getInstance();
        // Drops what the previous case set without saving. The last case depends on it: with the
        // keys of "clock set back" still in the store it would not start without a claim.
        store->load();
        if (c.lastDay != 1000) {
            store->setEventValue(kRewardDay, today + c.lastDay);
            store->setEventValue(kRewardCycle, c.cycle);
        }
        EXPECT_EQ(DengLuJiangLi::dayDue(), c.due) << c.what;
    }
    // A save from before the daily reward starts its count today, so the next day is day 2.
    EXPECT_EQ(savedValue(kRewardDay), today);
    EXPECT_EQ(savedValue(kRewardCycle), 1);
}

TEST_F(DengLuJiangLiTest, ANewDayShowsThePanelOverTheMenuAndTheClaimIsKept) {
    fixDate(2027, 1, 1);
    VkEventSaver* store = VkEventSaver::getInstance();
    // The last claim was on 31 December 2026, day 20818, and 1 January is day 20819. The
    // difference of one carries the cycle across the year's end from 1 to 2.
    store->setEventValue(kRewardDay, 20818);
    store->setEventValue(kRewardCycle, 1);
    store->setEventValue(kGold, 40);
    VkUILayerManager* stack = VkUILayerManager::create();
    scene->addChild(stack);
    DengLuJiangLi* p = DengLuJiangLi::showIfDue(stack);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getDayNum(), 2);
    // tapClaim aims relative to the canvas centre, so the panel has to be there before the tap.
    frames(40);
    tapClaim();
    EXPECT_TRUE(p->getIsClaimed());
    EXPECT_EQ(savedValue(kGold), 1040);
    EXPECT_EQ(savedValue(kBombs), 1);
    EXPECT_EQ(savedValue(kRewardDay), 20819);
    EXPECT_EQ(savedValue(kRewardCycle), 2);
    frames(80);
    EXPECT_TRUE(stack->getChildren().empty() || stack->getChildren().front()->getIsDead())
        << "the panel's screen closes once it has flown off";
    EXPECT_EQ(DengLuJiangLi::showIfDue(stack), nullptr) << "claimed once a day";
}

TEST(CurTime, DayNumbersCountLocalDatesFromTheEpoch) {
    const struct {
        int year, month, day, number;
    } cases[] = {{1970, 1, 1, 0},
                 {2024, 2, 29, 19782},
                 {2024, 3, 1, 19783},
                 {2026, 12, 31, 20818},
                 {2027, 1, 1, 20819}};
    for (const auto& c : cases) {
        fixDate(c.year, c.month, c.day);
        CurTime::instance()->getCurTime();
        EXPECT_EQ(CurTime::instance()->getDayNumber(), c.number) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(CurTime, AFixedMomentIsReadInsteadOfTheClock) {
    // 2026-03-04 05:06:07 local time, whatever the zone the test runs in.
    std::tm local{};
    // tm_year 126 is 2026 and tm_mon 2 is March, yet getMonth has to answer 3, since CurTime
    // counts months from 1.
    local.tm_year = 126;
    local.tm_mon = 2;
    local.tm_mday = 4;
    local.tm_hour = 5;
    local.tm_min = 6;
    local.tm_sec = 7;
    local.tm_isdst = -1;
    CurTime::setFixedNow(std::mktime(&local));
    CurTime* now = CurTime::instance();
    now->getCurTime();
    EXPECT_EQ(now->getYear(), 2026);
    EXPECT_EQ(now->getMonth(), 3);
    EXPECT_EQ(now->getDay(), 4);
    EXPECT_EQ(now->getHour(), 5);
    EXPECT_EQ(now->getMinute(), 6);
    EXPECT_EQ(now->getSecond(), 7);
}

} // namespace
