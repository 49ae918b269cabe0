// The preparation screen: buying the extras with the gold balance, the hint when gold is short, back and
// start.

#include "SceneTestSupport.h"

#include "app/GameScene.h"
#include "app/LevelSelectScene.h"
#include "app/StartScene.h"
#include "engine/xml/VkXml.h"
#include "menu/CurTime.h"
#include "menu/DengLuJiangLi.h"
#include "menu/GiftLayer.h"
#include "menu/HintLayer.h"
#include "menu/PrepareLayer.h"
#include "ui/VkNumber.h"

#include "plat/Label.h"
#include "save/EventKeys.h"

#include <climits>
#include <vector>

namespace {

constexpr int kKeyGold = 1;
constexpr int kKeySkill = 3333;
constexpr int kKeyRelive = 4444;
constexpr int kSkill = 3, kDefence = 4, kAttack = 5, kRelive = 6, kMoney = 7, kLibao = 8;

class PrepareTest : public SceneTest {
protected:
    // The stage select after its tutorials, with this much gold in the store.
    PrepareLayer* openScreen(int gold) {
        storeKeys({{40001, 1}, {40003, 2}, {kKeyGold, gold}});
        run(LevelSelectScene::create());
        return findLayer<PrepareLayer>();
    }
    void press(PrepareLayer* screen, int id) {
        tap(screen->getButton(id));
        frames(1);
    }
    static std::vector<bool> chosen(PrepareLayer* screen) {
        std::vector<bool> list;
        for (int i = 0; i < PrepareLayer::kExtraCount; ++i)
            list.push_back(screen->getIsChosen(i));
        return list;
    }
    static void expectRunFlags(bool skill, bool defence, bool attack, bool relive, bool money) {
        Global* global = Global::instance();
        EXPECT_EQ(global->getisBuySkill(), skill);
        EXPECT_EQ(global->getisBuyDefence(), defence);
        EXPECT_EQ(global->getisBuyAttack(), attack);
        EXPECT_EQ(global->getisBuyRelive(), relive);
        EXPECT_EQ(global->getisBuyMoney(), money);
    }
};

struct BuyCase {
    const char* name;
    int gold;
    std::vector<int> taps;
    int balance;
    int cost;
    std::vector<bool> chosen;
    bool hint;
    int skillKey, reliveKey;
};

TEST_F(PrepareTest, TapsOnTheExtrasBuyAndGiveBack) {
    const std::vector<BuyCase> cases = {
        {"exact price", 200, {kSkill}, 0, 200, {1, 0, 0, 0, 0, 0}, false, 1, 0},
        {"short of gold", 399, {kDefence}, 399, 0, {0, 0, 0, 0, 0, 0}, true, -1, 0},
        {"choose and give back", 1000, {kRelive, kRelive}, 1000, 0, {0, 0, 0, 0, 0, 0}, false, -1, 0},
        {"skill given back", 1000, {kSkill, kSkill}, 1000, 0, {0, 0, 0, 0, 0, 0}, false, 0, 0},
        {"several", 1500, {kAttack, kMoney, kRelive}, 250, 1250, {0, 0, 1, 1, 1, 0}, false, -1, 1},
        {"the free extra", 0, {kLibao}, 0, 0, {0, 0, 0, 0, 0, 1}, false, -1, 0},
    };
    for (const BuyCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PrepareLayer* screen = openScreen(c.gold);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(key(kKeyRelive), 0); // cleared when the screen opens
        for (int id : c.taps)
            press(screen, id);
        EXPECT_EQ(PrepareLayer::getGoldBalance(), c.balance);
        EXPECT_EQ(screen->getCost(), c.cost);
        EXPECT_EQ(screen->getCostDisplay()->getValue(), c.cost);
        EXPECT_EQ(screen->getGoldDisplay()->getValue(), c.balance);
        EXPECT_EQ(chosen(screen), c.chosen);
        EXPECT_EQ(findLayer<HintLayer>() != nullptr, c.hint);
        EXPECT_EQ(key(kKeySkill), c.skillKey);
        EXPECT_EQ(key(kKeyRelive), c.reliveKey);
        for (int i = 0; i < PrepareLayer::kExtraCount; ++i)
            EXPECT_EQ(screen->getMark(i)->isVisible(), bool(c.chosen[i])) << i;
        // Nothing reaches the store before the battle is started.
        EXPECT_EQ(savedKey(kKeyGold), c.gold);
    }
}

TEST_F(PrepareTest, AnExtraTooDearStillShowsItsNameAndExplanation) {
    PrepareLayer* screen = openScreen(100);
    press(screen, kAttack);
    EXPECT_EQ(screen->getNameLabel()->getString(), VkXml::sharedXml()->getStringByKey("attack"));
    EXPECT_EQ(screen->getExplainLabel()->getString(), VkXml::sharedXml()->getStringByKey("attackExplain"));
    EXPECT_TRUE(screen->getExplainFrame()->isVisible());
    EXPECT_FALSE(screen->getIsChosen(2));
}

TEST_F(PrepareTest, TheFreeExtraShowsNoPrice) {
    PrepareLayer* screen = openScreen(0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(screen->getPriceLabel(i)->isVisible()) << i;
    EXPECT_FALSE(screen->getPriceLabel(5)->isVisible());
    EXPECT_EQ(screen->getPriceLabel(2)->getString(), "500");
}

// The balance's digits stay on the gold plaque, which ends 460 units from the left edge, however large the
// balance.
TEST_F(PrepareTest, TheGoldBalanceFitsItsPlaque) {
    for (int gold : {0, 123456, 1234567, 2147483647}) {
        SCOPED_TRACE(gold);
        PrepareLayer* screen = openScreen(gold);
        frames(1);
        VkNumber* display = screen->getGoldDisplay();
        ASSERT_FALSE(display->getChildren().empty());
        plat::Node* last = display->getChildren().back();
        const float right = last->convertToWorldSpace(plat::Vec2(14, 0)).x;
        EXPECT_LE(right, 460);
        EXPECT_GE(display->getScale(), 0.45f) << "still readable";
    }
}

int today() {
    CurTime::instance()->getCurTime();
    return CurTime::instance()->getDayNumber();
}

// The free gift card is the way to the daily reward: today's, while it waits, is claimed there, and its gold
// joins the balance that the start button writes (rather than being written over by the older balance).
TEST_F(PrepareTest, TheGiftCardClaimsTodaysRewardIntoTheBalance) {
    storeKeys({{EventKey::kLoginRewardDay, today() - 1}, {EventKey::kLoginRewardCycle, 2}});
    PrepareLayer* screen = openScreen(300);
    press(screen, kSkill);
    press(screen, kLibao);
    EXPECT_EQ(findLayer<GiftLayer>(), nullptr);
    auto* panel = findLayer<DengLuJiangLi>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getDayNum(), 3);
    frames(40);
    panel->lingQu();
    frames(90);
    EXPECT_EQ(findLayer<DengLuJiangLi>(), nullptr);
    EXPECT_EQ(PrepareLayer::getGoldBalance(), 100 + 1500);
    press(screen, PrepareLayer::kStartId);
    ASSERT_NE(runningAs<GameScene>(), nullptr);
    EXPECT_EQ(savedKey(kKeyGold), 1600);
}

// Once today's reward is claimed the card shows the week so far to look at: it pays nothing, and a tap sends
// it away.
TEST_F(PrepareTest, AfterTodaysClaimTheGiftCardShowsTheWeekWithoutPaying) {
    storeKeys({{EventKey::kLoginRewardDay, today()}, {EventKey::kLoginRewardCycle, 3}});
    PrepareLayer* screen = openScreen(300);
    press(screen, kLibao);
    auto* gift = findLayer<GiftLayer>();
    ASSERT_NE(gift, nullptr);
    DengLuJiangLi* week = gift->getPanel();
    ASSERT_NE(week, nullptr);
    for (int d = 1; d <= DengLuJiangLi::kDays; ++d) {
        EXPECT_EQ(week->getStamp(d)->isVisible(), d <= 3) << d;
        EXPECT_EQ(week->getShade(d)->isVisible(), d > 3) << d;
    }
    EXPECT_FALSE(week->getClaimMenu()->isVisible());
    week->lingQu();
    frames(30);
    EXPECT_EQ(gift->getState(), GiftLayer::kStateShown);
    EXPECT_EQ(savedKey(kKeyGold), 300);
    EXPECT_EQ(PrepareLayer::getGoldBalance(), 300);
    tap(plat::Vec2(240, 400));
    frames(30);
    EXPECT_EQ(findLayer<GiftLayer>(), nullptr);
    EXPECT_TRUE(screen->getIsChosen(5));

    // While a tutorial drives the screen, choosing the gift opens nothing over it.
    press(screen, kLibao);
    screen->teacherBuyZhuangBei();
    press(screen, kLibao);
    frames(1);
    EXPECT_EQ(findLayer<GiftLayer>(), nullptr);
}

TEST_F(PrepareTest, BackKeepsTheStoredGoldAndLeadsToTheStartScene) {
    PrepareLayer* screen = openScreen(1000);
    press(screen, kAttack);
    press(screen, PrepareLayer::kBackId);
    EXPECT_NE(runningAs<StartScene>(), nullptr);
    EXPECT_EQ(savedKey(kKeyGold), 1000);
    expectRunFlags(false, false, false, false, false);
}

TEST_F(PrepareTest, StartWithNothingChosenWritesTheBalanceAndSetsNoFlag) {
    PrepareLayer* screen = openScreen(300);
    press(screen, kLibao);
    // The gift's week of rewards opened over the screen; a tap sends it away.
    frames(30);
    tap(plat::Vec2(240, 400));
    frames(30);
    press(screen, PrepareLayer::kStartId);
    EXPECT_NE(runningAs<GameScene>(), nullptr);
    EXPECT_EQ(savedKey(kKeyGold), 300);
    expectRunFlags(false, false, false, false, false);
}

// Two taps on START within one frame: one battle is made, and the in-game flag (which makes coming back from
// the background pause the battle) stays with it.
TEST_F(PrepareTest, TwoTapsOnStartInOneFrameMakeOneBattle) {
    PrepareLayer* screen = openScreen(300);
    LogCapture log;
    tap(screen->getButton(PrepareLayer::kStartId));
    tap(screen->getButton(PrepareLayer::kStartId));
    frames(2);
    ASSERT_NE(runningAs<GameScene>(), nullptr);
    EXPECT_EQ(log.countEqual("create-------------"), 1) << "battle scenes made";
    EXPECT_TRUE(Global::instance()->getisInGame());
}

TEST_F(PrepareTest, StartHandsTheChosenExtrasToTheRun) {
    PrepareLayer* screen = openScreen(2000);
    for (int id : {kSkill, kDefence, kAttack, kRelive})
        press(screen, id);
    press(screen, PrepareLayer::kStartId);
    EXPECT_EQ(savedKey(kKeyGold), 500);
    expectRunFlags(true, true, true, true, false);
    EXPECT_EQ(savedKey(kKeySkill), 1);
    EXPECT_EQ(savedKey(kKeyRelive), 1);
}

TEST_F(PrepareTest, TheTutorialsFreePurchaseLeavesTheBalance) {
    // A balance at the limit is left as it is too (nothing is added to it on the way).
    for (int gold : {50, INT_MAX}) {
        SCOPED_TRACE(gold);
        PrepareLayer* screen = openScreen(gold);
        screen->teacherBuyZhuangBei();
        screen->preButtonClick(nullptr, kAttack);
        screen->teacherBuyZhuangBei();
        EXPECT_TRUE(screen->getIsChosen(2));
        EXPECT_EQ(PrepareLayer::getGoldBalance(), gold);
        EXPECT_EQ(screen->getCost(), 0);
        // Given back, a free extra cannot lift the balance past the limit either.
        screen->preButtonClick(nullptr, kAttack);
        EXPECT_GE(PrepareLayer::getGoldBalance(), gold);
        plat::Director::getInstance().end();
    }
}

TEST_F(PrepareTest, TheHintTakesEveryTouchAndClosesEvenWhileStillGrowing) {
    PrepareLayer* screen = openScreen(0);
    press(screen, kDefence);
    HintLayer* hint = findLayer<HintLayer>();
    ASSERT_NE(hint, nullptr);
    ASSERT_LT(hint->getScale(), 1);
    // The extras are under the hint: a tap on one reaches the hint, not the screen.
    press(screen, kLibao);
    EXPECT_FALSE(screen->getIsChosen(5));
    // A tap on its button while it still grows closes it.
    frames(3);
    ASSERT_LT(hint->getScale(), 1);
    ASSERT_EQ(hint->getChildWidgets().size(), 1u);
    tap(static_cast<VkSpxButton*>(hint->getChildWidgets()[0].get()));
    frames(40);
    EXPECT_EQ(findLayer<HintLayer>(), nullptr);
    press(screen, kLibao);
    EXPECT_TRUE(screen->getIsChosen(5));
    EXPECT_EQ(PrepareLayer::getGoldBalance(), 0);
}

} // namespace
