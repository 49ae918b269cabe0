/*
 * Checks when a sprite button turns touches into clicks, and how its look and state follow.
 * Buttons places one button in a layer on a running stack and counts what its listeners receive;
 * play() sends steps through the platform dispatcher, so layer and widget routing take part in the
 * result. A table covers the touch paths, and the smaller tests cover held clicks, disabling,
 * animation and creation without a sprite.
 */
#include "LogCapture.h"
#include "UiTestSupport.h"

#include "engine/spritex/VkSpriteX.h"
#include "plat/Touch.h"
#include "ui/VkSpxButton.h"
#include "ui/VkUILayer.h"
#include "ui/VkUILayerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using plat::Vec2;

const Vec2 kCentre(240, 400);

struct Buttons : uitest::StackScene {
    explicit Buttons(int normalAction = 0, int pressedAction = 1) {
        layer = VkUILayer::create();
        stack()->pushLayer(layer);
        button = VkSpxButton::createVkSpxButton(uitest::buttonSprite(), normalAction, pressedAction);
        button->setPosition(kCentre);
        // Two forms of listener are registered: the first receives the sender and the value 7, the
        // second receives nothing. One click must reach both.
        button->registerListener(this, &Buttons::onClick, 7);
        button->registerListener(this, &Buttons::afterClick);
        layer->addChildWidget(button, 0);
    }
    void onClick(plat::Node* sender, intptr_t value) {
        ++clicks;
        lastSender = sender;
        lastValue = value;
    }
    void afterClick() { ++secondCalls; }

    VkUILayer* layer = nullptr;
    VkSpxButton* button = nullptr;
    int clicks = 0;
    int secondCalls = 0;
    plat::Node* lastSender = nullptr;
    intptr_t lastValue = 0;
};

enum class Phase { Down, Move, Up, Cancel };
struct Step {
    Phase phase;
    int id;
    Vec2 offset; // from the button's centre
};

// Offsets are added to the button's centre here, so down(55, 0) is sent as canvas point (295,
// 400).
void play(const std::vector<Step>& steps) {
    auto& touches = uitest::StackScene::touches();
    for (const Step& s : steps) {
        const Vec2 p = kCentre + s.offset;
        switch (s.phase) {
        case Phase::Down:
            touches.touchBegan(s.id, p);
            break;
        case Phase::Move:
            touches.touchMoved(s.id, p);
            break;
        case Phase::Up:
            touches.touchEnded(s.id, p);
            break;
        case Phase::Cancel:
            touches.touchCancelled(s.id, p);
            break;
        }
    }
}

Step down(float x, float y, int id = 0) {
    return {Phase::Down, id, Vec2(x, y)};
}
Step move(float x, float y, int id = 0) {
    return {Phase::Move, id, Vec2(x, y)};
}
Step up(float x, float y, int id = 0) {
    return {Phase::Up, id, Vec2(x, y)};
}
Step cancel(int id = 0) {
    return {Phase::Cancel, id, Vec2()};
}

TEST(VkSpxButton, TouchPathsDecideTheClick) {
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int clicks;
        std::function<void(Buttons&)> setup = nullptr;
        int normalAction = 0, pressedAction = 1;
    };
    // The stroke limit holds for one move and one axis: the step from (10, 0) to (20, -10) is
    // about 14 units long yet still clicks. Sliding to x 55 leaves the collision rectangle, which
    // ends at 50, and coming back does not restore the press. The same x 55 lies inside frame 0's
    // bounds of 80, so the rectangle must win there; action 2 shows frame 1, which has none, and
    // its bounds of 60 by 30 take the touch.
    const std::vector<Case> cases = {
        {"press and release inside", {down(0, 0), up(5, 5)}, 1},
        {"moves of up to 10 units", {down(0, 0), move(10, 0), move(20, -10), move(30, -10), up(30, -10)}, 1},
        {"one move of 11 units is a stroke", {down(0, 0), move(11, 0), up(11, 0)}, 0},
        {"slide off and back", {down(35, 0), move(45, 0), move(55, 0), move(45, 0), up(40, 0)}, 0},
        {"released outside without a move", {down(0, 0), up(70, 0)}, 0},
        {"began outside", {down(70, 0), move(62, 0), up(55, 0)}, 0},
        {"cancelled", {down(0, 0), cancel()}, 0},
        {"a second finger elsewhere ends the press without a click",
         {down(0, 0), down(150, 150, 1), up(150, 150, 1), up(0, 0)},
         0},
        {"a second finger on the button ends the press with a click",
         {down(0, 0), down(10, 10, 1), cancel(1), cancel(0)},
         1},
        {"event type 1 clicks on the press",
         {down(0, 0), up(0, 0)},
         1,
         [](Buttons& b) { b.button->setEventType(VkButton::kEventOnPress); }},
        {"hidden parent layer", {down(0, 0), up(0, 0)}, 0, [](Buttons& b) { b.layer->setVisible(false); }},
        {"disabled button", {down(0, 0), up(0, 0)}, 0, [](Buttons& b) { b.button->setIsEnable(false); }},
        {"collision rectangle, not the bounds, when the frame has one", {down(55, 0), up(55, 0)}, 0},
        {"frame bounds when the frame has no collision rectangle",
         {down(55, 25), up(55, 25)},
         1,
         nullptr,
         2,
         2},
    };
    for (const Case& c : cases) {
        // A new scene and button for each row keep a press or a setting from leaking into the
        // next.
        Buttons b(c.normalAction, c.pressedAction);
        if (c.setup) c.setup(b);
        play(c.steps);
        EXPECT_EQ(b.clicks, c.clicks) << c.name;
        EXPECT_EQ(b.secondCalls, c.clicks) << c.name;
        EXPECT_EQ(b.button->getState(), VkButton::kStateNormal) << c.name;
    }
}

TEST(VkSpxButton, ClickReportsTheButtonAndItsUserValue) {
    Buttons b;
    play({down(0, 0), up(0, 0)});
    EXPECT_EQ(b.lastSender, b.button);
    EXPECT_EQ(b.lastValue, 7);
}

TEST(VkSpxButton, LookFollowsThePressAndAStrokeDropsIt) {
    Buttons b;
    EXPECT_EQ(b.button->getSprite()->getAction(), 0);
    play({down(0, 0), move(4, 0)});
    EXPECT_EQ(b.button->getState(), VkButton::kStatePressed);
    EXPECT_EQ(b.button->getSprite()->getAction(), 1);
    // A held button does not take another touch offered to it directly.
    plat::RefPtr<plat::Touch> other(plat::Touch::create(5, kCentre));
    EXPECT_FALSE(b.button->doTouchBegan(other.get(), nullptr));
    // The step from 4 to 20 is 16 units, over the limit of 10 but still inside the button, so the
    // press is dropped as a stroke.
    play({move(20, 0)});
    EXPECT_EQ(b.button->getState(), VkButton::kStateNormal);
    EXPECT_EQ(b.button->getSprite()->getAction(), 0);
    play({up(20, 0)});
    EXPECT_EQ(b.clicks, 0);
}

TEST(VkSpxButton, EventTypeTwoClicksEveryFrameWhileHeld) {
    Buttons b;
    b.button->setEventType(VkButton::kEventWhileHeld);
    // The updates before the press and after the release must add nothing, so the two in between
    // give the total of 2.
    b.button->update(1.0f / 60);
    play({down(0, 0)});
    b.button->update(1.0f / 60);
    b.button->update(1.0f / 60);
    play({up(0, 0)});
    b.button->update(1.0f / 60);
    EXPECT_EQ(b.clicks, 2);
}

TEST(VkSpxButton, DisabledButtonDoesNotFireEvenThroughActivate) {
    Buttons b;
    // The first activate() shows that the call does click while enabled, so the total of 1 belongs
    // to it alone.
    b.button->activate();
    b.button->setIsEnable(false);
    b.button->activate();
    EXPECT_EQ(b.clicks, 1);
}

TEST(VkSpxButton, SpriteAdvancesOnceAFrame) {
    // Action 1 has two entries, so its frame index has somewhere to go; action 0 has a single one.
    Buttons b(1, 1);
    b.layer->update(1.0f / 24);
    EXPECT_EQ(b.button->getSprite()->getFrame(), 1);
}

TEST(VkSpxButton, MissingSpriteShowsTheAssertBoxAndMakesNoButton) {
    LogCapture log(LogCapture::Stderr::Silence);
    EXPECT_EQ(VkSpxButton::createVkSpxButton(nullptr, 0, 1), nullptr);
    EXPECT_EQ(log.count("Assert error"), 1);
    // The message is matched as fixed text, path and line number included, so this expectation
    // does not follow changes to the source file.
    EXPECT_TRUE(log.contains("jni/../../Classes/ui/VkSpxButton function:createVkSpxButton line:19"));
}

} // namespace
