// The main menu: buttons from the second frame, the folding column and the toggle's flip, the sound switch
// and the host calls; the help screen over it.

#include "SceneTestSupport.h"

#include "app/LevelSelectScene.h"
#include "app/StartScene.h"
#include "base/AudioManager.h"
#include "engine/spritex/VkSpriteX.h"
#include "menu/AboutLayer.h"
#include "menu/HelpLayer.h"
#include "menu/MainMenuLayer.h"
#include "plat/HostBridge.h"
#include "plat/Label.h"
#include "ui/VkNumber.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayerManager.h"

namespace {

constexpr int kKeySound = 3;

class MainMenuTest : public SceneTest {
protected:
    // A start scene after the first start, showing the menu.
    MainMenuLayer* openMenu() {
        storeKeys({{40001, 1}});
        run(StartScene::create());
        return findLayer<MainMenuLayer>();
    }
    // Taps a button and lets its effect (and the toggle's flip) play out.
    void press(MainMenuLayer* menu, int id, int settle = 30) {
        tap(menu->getButton(id));
        frames(settle);
    }
    static plat::Vec2 positionOf(MainMenuLayer* menu, int id) { return menu->getButton(id)->getPosition(); }
};

TEST_F(MainMenuTest, ButtonsArriveOnTheSecondFrameAndAFirstFrameTouchIsSwallowed) {
    storeKeys({{40001, 1}});
    run(StartScene::create());
    MainMenuLayer* menu = findLayer<MainMenuLayer>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getButton(MainMenuLayer::kStartId), nullptr);
    EXPECT_EQ(menu->getState(), 1);
    // The start button's place: taken by the menu itself, which has no button there yet.
    tap(plat::Vec2(plat::kCanvasWidth / 2, 120));
    frames(1);
    EXPECT_NE(runningAs<StartScene>(), nullptr);
    EXPECT_EQ(menu->getState(), 2);
    for (int id : {0, 1, 2, 4, 5, 7, 17})
        EXPECT_NE(menu->getButton(id), nullptr) << id;
}

TEST_F(MainMenuTest, StartLeadsToTheStageSelect) {
    MainMenuLayer* menu = openMenu();
    frames(30); // the start button has grown
    press(menu, MainMenuLayer::kStartId, 1);
    EXPECT_NE(runningAs<LevelSelectScene>(), nullptr);
}

TEST_F(MainMenuTest, TheToggleFoldsTheColumnOutAndBackWithTheIconFlipping) {
    MainMenuLayer* menu = openMenu();
    frames(20);
    ASSERT_EQ(menu->getFlipMode(), 0);
    EXPECT_EQ(menu->getToggleIcon()->getAction(), 5);
    press(menu, MainMenuLayer::kToggleId);
    EXPECT_EQ(menu->getFlipMode(), 0);
    EXPECT_EQ(menu->getToggleIcon()->getAction(), 6);
    EXPECT_FLOAT_EQ(menu->getToggleIcon()->getScaleY(), 1);
    EXPECT_EQ(positionOf(menu, MainMenuLayer::kHelpId), plat::Vec2(50, 120));
    EXPECT_EQ(positionOf(menu, MainMenuLayer::kAboutId), plat::Vec2(50, 200));
    EXPECT_EQ(positionOf(menu, MainMenuLayer::kSoundId), plat::Vec2(50, 315));

    press(menu, MainMenuLayer::kToggleId);
    EXPECT_EQ(menu->getToggleIcon()->getAction(), 5);
    EXPECT_EQ(positionOf(menu, MainMenuLayer::kHelpId), plat::Vec2(50, 30));
    EXPECT_EQ(positionOf(menu, MainMenuLayer::kAboutId), plat::Vec2(50, 30));
    EXPECT_EQ(positionOf(menu, MainMenuLayer::kSoundId), plat::Vec2(50, 65));
}

// Folded under the toggle the column is hidden: nothing of it shows round the toggle, and a tap just below
// the toggle opens no help screen.
TEST_F(MainMenuTest, TheFoldedColumnIsHiddenAndTakesNoTaps) {
    MainMenuLayer* menu = openMenu();
    frames(20);
    const int column[] = {MainMenuLayer::kHelpId, MainMenuLayer::kAboutId, MainMenuLayer::kSoundId};
    for (int round = 0; round < 2; ++round) {
        for (int id : column)
            EXPECT_FALSE(menu->getButton(id)->isVisible()) << id;
        tap(plat::Vec2(50, 20));
        frames(1);
        EXPECT_EQ(findLayer<HelpLayer>(), nullptr);
        press(menu, MainMenuLayer::kToggleId);
        for (int id : column)
            EXPECT_TRUE(menu->getButton(id)->isVisible()) << id;
        press(menu, MainMenuLayer::kToggleId);
    }
}

TEST_F(MainMenuTest, TheBestScoreStandsUnderTheLogo) {
    storeKeys({{2, 48250}});
    MainMenuLayer* menu = openMenu();
    frames(20);
    ASSERT_NE(menu->getBestDisplay(), nullptr);
    EXPECT_EQ(menu->getBestDisplay()->getValue(), 48250);
}

// The desktop host has no page of other games: without its method the menu builds no button that would do
// nothing.
TEST_F(MainMenuTest, NoMoreGamesButtonWithoutTheHostsPage) {
    plat::HostBridge::getInstance().unregisterMethod("onMoreGame");
    MainMenuLayer* menu = openMenu();
    frames(20);
    EXPECT_EQ(menu->getButton(MainMenuLayer::kMoreGameId), nullptr);
    EXPECT_NE(menu->getButton(MainMenuLayer::kHelpId), nullptr);
}

TEST_F(MainMenuTest, TheColumnIgnoresTapsWhileTheIconFlips) {
    musicEnabled = false;
    MainMenuLayer* menu = openMenu();
    frames(20);
    press(menu, MainMenuLayer::kToggleId, 0);
    // Most of the way out, clear of the toggle, while the icon still grows back.
    frames(14);
    ASSERT_EQ(menu->getFlipMode(), 1);
    ASSERT_GT(menu->getButton(MainMenuLayer::kAboutId)->getPositionY(), 150);
    press(menu, MainMenuLayer::kSoundId, 0);
    press(menu, MainMenuLayer::kAboutId, 0);
    press(menu, MainMenuLayer::kToggleId, 0);
    EXPECT_FALSE(menu->getIsSoundOn());
    EXPECT_EQ(findLayer<AboutLayer>(), nullptr);
    EXPECT_EQ(menu->getFlipMode(), 1);
    frames(30);
    EXPECT_EQ(menu->getToggleIcon()->getAction(), 6);
    press(menu, MainMenuLayer::kAboutId, 1);
    EXPECT_NE(findLayer<AboutLayer>(), nullptr);
}

TEST_F(MainMenuTest, WithMusicDisabledByTheHostTheSwitchShowsOffAndTurnsOnSaved) {
    musicEnabled = false;
    MainMenuLayer* menu = openMenu();
    frames(20);
    EXPECT_FALSE(menu->getIsSoundOn());
    EXPECT_EQ(menu->getSoundIcon()->getAction(), 8);
    EXPECT_EQ(key(kKeySound), -1);
    EXPECT_FALSE(AudioManager::getInstance()->getIsAudioOpen());

    press(menu, MainMenuLayer::kToggleId);
    press(menu, MainMenuLayer::kSoundId);
    EXPECT_TRUE(menu->getIsSoundOn());
    EXPECT_EQ(menu->getSoundIcon()->getAction(), 7);
    EXPECT_TRUE(AudioManager::getInstance()->getIsAudioOpen());
    EXPECT_EQ(savedKey(kKeySound), 1);

    press(menu, MainMenuLayer::kSoundId);
    EXPECT_EQ(menu->getSoundIcon()->getAction(), 8);
    EXPECT_EQ(savedKey(kKeySound), -1);
}

// A host that holds music off (a mute option) says nothing of the player's choice: the menu shows the
// switch off but leaves key 3 as the player left it, so a later save cannot turn music off for good.
TEST_F(MainMenuTest, AHostThatHoldsMusicOffLeavesThePlayersChoiceAlone) {
    struct Case {
        std::optional<int> stored;
    };
    for (const Case& c : {Case{std::nullopt}, Case{1}, Case{-1}}) {
        SCOPED_TRACE(c.stored ? *c.stored : 0);
        plat::Director::getInstance().end();
        saveDir.emplace("broom_scenes", ScratchDir::Scope::Test);
        plat::FileUtils::getInstance().setWritablePath(saveDir->path().string());
        VkEventSaver* store = VkEventSaver::getInstance();
        store->load();
        if (c.stored) storeKeys({{kKeySound, *c.stored}});
        musicEnabled = false;
        MainMenuLayer* menu = openMenu();
        frames(2);
        EXPECT_FALSE(menu->getIsSoundOn());
        EXPECT_FALSE(AudioManager::getInstance()->getIsAudioOpen());
        // Anything that saves later on (the results, a tutorial) stores what memory holds.
        store->save();
        store->load();
        EXPECT_EQ(store->hasEventValue(kKeySound), c.stored.has_value());
        if (c.stored) {
            EXPECT_EQ(store->getEventValue(kKeySound), *c.stored);
        }
    }
}

TEST_F(MainMenuTest, WithMusicEnabledTheSwitchShowsOn) {
    MainMenuLayer* menu = openMenu();
    frames(2);
    EXPECT_TRUE(menu->getIsSoundOn());
    EXPECT_EQ(menu->getSoundIcon()->getAction(), 7);
    EXPECT_EQ(key(kKeySound), 1);
}

TEST_F(MainMenuTest, HelpAndAboutOpenOnTheMenusStackAndHostButtonsCallTheHost) {
    MainMenuLayer* menu = openMenu();
    frames(20);
    press(menu, MainMenuLayer::kExitId, 1);
    EXPECT_EQ(exitCalls, 1);
    press(menu, MainMenuLayer::kMoreGameId, 1);
    EXPECT_EQ(moreGameCalls, 1);

    press(menu, MainMenuLayer::kToggleId);
    press(menu, MainMenuLayer::kAboutId, 1);
    auto* about = findLayer<AboutLayer>();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->getParent(), menu->getParent());
}

TEST_F(MainMenuTest, ADisabledMenuIgnoresEveryClick) {
    MainMenuLayer* menu = openMenu();
    frames(20);
    menu->setIsEnable(false);
    for (int id : {0, 4, 5, 17})
        menu->menuButtonClick(menu->getButton(id), id);
    frames(1);
    EXPECT_NE(runningAs<StartScene>(), nullptr);
    EXPECT_EQ(exitCalls + moreGameCalls, 0);
    EXPECT_EQ(menu->getFlipMode(), 0);
}

// Help and about: the text's first paragraph is the title, the rest is centred on the page, and the close
// button stands clear of both.
TEST_F(MainMenuTest, InfoScreensCentreTheirTextAndKeepTheCloseButtonClearOfIt) {
    MainMenuLayer* menu = openMenu();
    frames(30);
    auto* stack = static_cast<VkUILayerManager*>(menu->getParent());
    for (const char* title : {"HOW TO FLY", "BROOMSTORM"}) {
        InfoPanelLayer* screen = *title == 'H' ? static_cast<InfoPanelLayer*>(HelpLayer::create())
                                               : static_cast<InfoPanelLayer*>(AboutLayer::create());
        SCOPED_TRACE(title);
        stack->pushLayer(screen);
        frames(40);
        ASSERT_NE(screen->getTitleLabel(), nullptr);
        EXPECT_EQ(screen->getTitleLabel()->getString(), title);
        EXPECT_EQ(screen->getTextLabel()->getString().find(title), std::string::npos);
        EXPECT_FLOAT_EQ(screen->getTextLabel()->getPositionX(), 0);
        EXPECT_FLOAT_EQ(screen->getTitleLabel()->getPositionX(), 0);
        plat::Rect close;
        VkSpriteX* look = screen->getCloseButton()->getSprite();
        ASSERT_TRUE(look->getFrameBounds(close));
        close.origin = close.origin + screen->getCloseButton()->getPosition();
        // The text stays on the page, which reaches from 310 above the screen's middle to 190 below it.
        const plat::Label* text = screen->getTextLabel();
        const float half = text->getContentSize().height * text->getScaleY() / 2;
        EXPECT_LE(text->getPositionY() + half, 310);
        EXPECT_GE(text->getPositionY() - half, -190);
        for (plat::Label* label : {screen->getTitleLabel(), screen->getTextLabel()}) {
            const plat::Size raw = label->getContentSize();
            const plat::Size size(raw.width * label->getScaleX(), raw.height * label->getScaleY());
            const plat::Rect box(label->getPositionX() - size.width / 2,
                                 label->getPositionY() - size.height / 2, size.width, size.height);
            EXPECT_FALSE(box.intersectsRect(close)) << label->getString();
        }
        screen->setIsDead(true);
        frames(1);
    }
}

TEST_F(MainMenuTest, TheHelpScreenSlidesInInThirtySixFramesSwallowingTouches) {
    MainMenuLayer* menu = openMenu();
    frames(30);
    HelpLayer* help = HelpLayer::create();
    static_cast<VkUILayerManager*>(menu->getParent())->pushLayer(help);
    frames(35);
    EXPECT_GT(help->getPositionY(), 240);
    EXPECT_EQ(help->getState(), 0);
    frames(1);
    EXPECT_FLOAT_EQ(help->getPositionY(), 240);
    EXPECT_EQ(help->getState(), 1);
    // The start button under the screen gets nothing.
    tap(menu->getButton(MainMenuLayer::kStartId));
    frames(1);
    EXPECT_NE(runningAs<StartScene>(), nullptr);
    help->helpBtnClick(nullptr, 0);
    help->helpBtnClick(nullptr, 0);
    frames(40);
    EXPECT_EQ(findLayer<HelpLayer>(), nullptr);
}

} // namespace
