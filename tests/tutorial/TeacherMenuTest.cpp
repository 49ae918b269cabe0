#include "TutorialTestSupport.h"

#include "app/GameScene.h"
#include "app/LevelSelectScene.h"
#include "base/Global.h"
#include "menu/DengLuJiangLi.h"
#include "menu/MainMenuLayer.h"
#include "menu/PrepareLayer.h"
#include "menu/TeacherDengLu.h"
#include "menu/TeacherZhuangBei.h"
#include "menu/TeacherZhuangBeiJieShao.h"
#include "plat/Director.h"
#include "plat/Label.h"
#include "plat/Sprite.h"
#include "save/VkEventSaver.h"
#include "ui/VkNumber.h"

#include <vector>

namespace {

using plat::Vec2;
using tutorialtest::TutorialTest;

constexpr int kGold = 1;

class TeacherMenuTest : public TutorialTest {
protected:
    static void storeGold(int gold) {
        VkEventSaver::getInstance()->setEventValue(kGold, gold);
        VkEventSaver::getInstance()->save();
    }
    template <class T> T* start() {
        T* tutorial = T::create();
        scene->addChild(tutorial);
        tutorial->runXinShouYinDao();
        return tutorial;
    }
    // The scene the director runs after one more frame.
    static plat::Scene* nextFrameScene() {
        frames(1);
        return plat::Director::getInstance().getRunningScene();
    }
};

TEST_F(TeacherMenuTest, FirstStartClaimsTheRewardAndGoesOnToTheStageSelect) {
    storeGold(120);
    auto* t = start<TeacherDengLu>();
    EXPECT_EQ(t->getStep(), 2);
    ASSERT_NE(t->getJiangLi(), nullptr);
    EXPECT_EQ(t->getJiangLi()->getPosition(), Vec2(240, 1000));
    EXPECT_TRUE(t->getJiangLi()->getIsShieldEvent());
    EXPECT_EQ(t->getHand()->getPosition(), Vec2(245, 208.5f));
    EXPECT_TRUE(t->getBackdrop()->getDarkRects().empty());
    frames(40);
    EXPECT_EQ(t->getJiangLi()->getPosition(), Vec2(plat::kCanvasWidth / 2, plat::kCanvasHeight / 2));
    EXPECT_FALSE(t->getMainMenu()->getIsEnable());

    // Outside the light, and on the disabled menu's start button: nothing happens.
    tap(50, 600);
    tap(plat::kCanvasWidth / 2, 120);
    EXPECT_EQ(t->getStep(), 2);
    EXPECT_EQ(nextFrameScene(), scene.get());

    tap(245, 208);
    EXPECT_EQ(t->getStep(), 3);
    EXPECT_TRUE(t->getJiangLi()->getIsClaimed());
    EXPECT_EQ(t->getBackdrop()->getLight().height, Backdrop::kAllDarkHeight);
    EXPECT_EQ(VkEventSaver::getInstance()->getEventValue(kGold), 620);
    EXPECT_EQ(savedValue(kGold), 620);

    tap(10, 10);
    EXPECT_EQ(t->getStep(), 4);
    EXPECT_NE(dynamic_cast<LevelSelectScene*>(nextFrameScene()), nullptr);
}

TEST_F(TeacherMenuTest, FirstStageSelectLeadsToTheStartButton) {
    storeGold(300);
    auto* t = start<TeacherZhuangBei>();
    EXPECT_EQ(t->getStep(), 2);
    EXPECT_EQ(t->getBackdrop()->getLight().height, Backdrop::kAllDarkHeight);
    // The dialogue that names the start button leaves it and the cost row in view.
    frames(60);
    const plat::Rect box = t->getBox()->getBoundingBox();
    const TeacherLight& start = t->getStepLight(3);
    EXPECT_FALSE(box.intersectsRect(plat::Rect(start.origin.x, start.origin.y, start.width, start.height)));
    EXPECT_FALSE(box.containsPoint(t->getPrepareLayer()->getCostDisplay()->getPosition()));
    EXPECT_FALSE(t->getCharacter()->getBoundingBox().intersectsRect(t->getTextLabel()->getBoundingBox()));
    tap(100, 500);
    EXPECT_EQ(t->getStep(), 3);
    EXPECT_EQ(t->getHand()->getPosition(), Vec2(245, 88.5f));
    // The preparation screen underneath takes no touches: its first extra stays unchosen.
    tap(90, 707);
    EXPECT_EQ(t->getStep(), 3);
    ASSERT_NE(t->getPrepareLayer(), nullptr);
    EXPECT_FALSE(t->getPrepareLayer()->getIsChosen(0));
    EXPECT_EQ(nextFrameScene(), scene.get());

    tap(245, 88);
    EXPECT_EQ(t->getStep(), 4);
    EXPECT_NE(dynamic_cast<GameScene*>(nextFrameScene()), nullptr);
    EXPECT_EQ(savedValue(kGold), 300);
}

TEST_F(TeacherMenuTest, SecondStageSelectChoosesTheFiveExtrasForFree) {
    storeGold(300);
    Global::instance()->resetDatas();
    auto* t = start<TeacherZhuangBeiJieShao>();
    PrepareLayer* prepare = t->getPrepareLayer();
    ASSERT_NE(prepare, nullptr);
    const std::vector<Vec2> lights = {{90, 707}, {390, 707}, {90, 570}, {390, 570}, {90, 425}};
    for (size_t i = 0; i < lights.size(); ++i) {
        EXPECT_EQ(t->getHand()->getPosition(), lights[i]) << i;
        tap(240, 300);
        EXPECT_EQ(t->getStep(), int(2 + i)) << i;
        EXPECT_FALSE(prepare->getIsChosen(int(i))) << i;
        tap(lights[i].x, lights[i].y);
        EXPECT_EQ(t->getStep(), int(3 + i)) << i;
        EXPECT_TRUE(prepare->getIsChosen(int(i))) << i;
        EXPECT_EQ(prepare->getCost(), 0) << i;
        EXPECT_EQ(PrepareLayer::getGoldBalance(), 300) << i;
    }
    EXPECT_FALSE(prepare->getIsChosen(5));
    EXPECT_EQ(t->getHand()->getPosition(), Vec2(245, 100));
    tap(245, 100);
    EXPECT_EQ(t->getStep(), 8);
    Global* run = Global::instance();
    EXPECT_TRUE(run->getisBuySkill() && run->getisBuyDefence() && run->getisBuyAttack() &&
                run->getisBuyRelive() && run->getisBuyMoney());
    EXPECT_EQ(savedValue(kGold), 300);
    EXPECT_NE(dynamic_cast<GameScene*>(nextFrameScene()), nullptr);
}

// While the extras are introduced the dialogue sits where it hides neither the lit extra or start button
// nor the cost row (the cost digits and the "FREE!" tag the last step points out), the owl hides neither
// the text nor the arrow, and the explanation panel under the box does not show through it.
TEST_F(TeacherMenuTest, SecondStageSelectDialogueCoversNeitherTheLightNorTheCostRow) {
    storeGold(300);
    auto* t = start<TeacherZhuangBeiJieShao>();
    PrepareLayer* prepare = t->getPrepareLayer();
    ASSERT_NE(prepare, nullptr);
    ASSERT_NE(t->getBox(), nullptr);
    ASSERT_NE(t->getCharacter(), nullptr);
    ASSERT_NE(t->getArrow(), nullptr);
    const Vec2 costDigits = prepare->getCostDisplay()->getPosition();
    const Vec2 freeTag(320, 165);
    for (int step = 1; step <= 6; ++step) {
        SCOPED_TRACE(step);
        frames(60); // the box has grown, the text and the arrow have faded in
        const plat::Rect box = t->getBox()->getBoundingBox();
        const plat::Rect owl = t->getCharacter()->getBoundingBox();
        const TeacherLight& light = t->getBackdrop()->getLight();
        const plat::Rect lit(light.origin.x, light.origin.y, light.width, light.height);
        EXPECT_TRUE(t->getBox()->isVisible());
        EXPECT_FALSE(box.intersectsRect(lit));
        EXPECT_FALSE(owl.intersectsRect(lit));
        EXPECT_FALSE(box.containsPoint(costDigits));
        EXPECT_FALSE(box.containsPoint(freeTag));
        EXPECT_FALSE(owl.intersectsRect(t->getTextLabel()->getBoundingBox()));
        EXPECT_FALSE(owl.intersectsRect(t->getArrow()->getBoundingBox()));
        EXPECT_TRUE(box.containsPoint(t->getTextLabel()->getPosition()));
        // The box is not quite opaque: what it covers must not show through it next to the text.
        for (plat::Node* under : {static_cast<plat::Node*>(prepare->getNameLabel()),
                                  static_cast<plat::Node*>(prepare->getExplainLabel()),
                                  static_cast<plat::Node*>(prepare->getExplainFrame())}) {
            if (under && box.containsPoint(under->getPosition())) {
                EXPECT_FALSE(under->isVisible());
            }
        }
        tap(light.origin.x + light.width / 2, light.origin.y + light.height / 2);
    }
    EXPECT_EQ(t->getStep(), 8);
}

} // namespace
