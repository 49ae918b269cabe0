/*
 * Feeds made-up touches to a TouchDispatcher and compares a journal of text lines with the calls
 * its delegates should get. Probes of both delegate kinds, targeted and standard, write into the
 * same vector in the fixture, so a single comparison checks who was called, with which touches and
 * in what order. Most tests use the fixture's own dispatcher. The two layer tests at the end go
 * through the one held by Director, which outlives a test, so they end their touches and take
 * their scene down again.
 */
#include "plat/TouchDispatcher.h"
#include "plat/Director.h"
#include "plat/Event.h"
#include "plat/Layer.h"
#include "plat/Scene.h"
#include "plat/StandardTouchDelegate.h"
#include "plat/TargetedTouchDelegate.h"
#include "plat/Touch.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace plat;

namespace {

// Writes every call into a shared journal as "<name> <phase> <touch ids>".
class TargetedProbe : public TargetedTouchDelegate {
public:
    // The journal is held by reference and has to outlive the probe; the fixture's member does, as
    // probes are locals of a test body. The claims flag is the fixed answer to every began call.
    TargetedProbe(std::vector<std::string>& journal, std::string name, bool claims)
        : journal_(journal), name_(std::move(name)), claims_(claims) {}
    // The line is written before the hook runs, so whatever the hook sets off shows up after it in
    // the journal.
    bool onTouchBegan(Touch* touch, Event*) override {
        note("began", touch);
        if (onBegan) onBegan();
        return claims_;
    }
    void onTouchMoved(Touch* touch, Event*) override { note("moved", touch); }
    void onTouchEnded(Touch* touch, Event*) override { note("ended", touch); }
    void onTouchCancelled(Touch* touch, Event*) override { note("cancelled", touch); }
    // May stay empty, in which case began just notes and answers. Tests set it to change the
    // dispatcher in the middle of a dispatch.
    std::function<void()> onBegan;

private:
    void note(const char* phase, Touch* touch) {
        journal_.push_back(name_ + " " + phase + " " + std::to_string(touch->getID()));
    }
    std::vector<std::string>& journal_;
    std::string name_;
    bool claims_;
};

// Writes one line per call, not per touch, so the journal shows how touches were batched: "a began
// 1 3" is a single call with two touches.
class StandardProbe : public StandardTouchDelegate {
public:
    StandardProbe(std::vector<std::string>& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override { note("began", touches); }
    void onTouchesMoved(const std::vector<Touch*>& touches, Event*) override { note("moved", touches); }
    void onTouchesEnded(const std::vector<Touch*>& touches, Event*) override { note("ended", touches); }
    void onTouchesCancelled(const std::vector<Touch*>& touches, Event*) override {
        note("cancelled", touches);
    }
    // Raw pointers from the latest call, not owned here. The batch test reads them while its
    // touches are still down.
    std::vector<Touch*> last;

private:
    void note(const char* phase, const std::vector<Touch*>& touches) {
        std::string line = name_ + " " + phase;
        for (const Touch* t : touches)
            line += " " + std::to_string(t->getID());
        journal_.push_back(line);
        last = touches;
    }
    std::vector<std::string>& journal_;
    std::string name_;
};

class TouchDispatcherTest : public ::testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so autoreleased layers go while the journal
    // they point to still exists.
    void TearDown() override { AutoreleasePool::getInstance().drain(); }
    std::vector<std::string> journal;
    TouchDispatcher dispatcher;
};

using Lines = std::vector<std::string>;

// Lower numbers are asked first. The two probes at 0 come out in reverse order of registration:
// "tie" was added after "early" and is asked before it. Nobody claims the touch, so the question
// reaches all four.
TEST_F(TouchDispatcherTest, TargetedHandlersAreAskedByPriorityAndTiesNewestFirst) {
    TargetedProbe late(journal, "late", false), early(journal, "early", false),
        first(journal, "first", false), tie(journal, "tie", false);
    dispatcher.addTargetedDelegate(&late, 10, true);
    dispatcher.addTargetedDelegate(&early, 0, true);
    dispatcher.addTargetedDelegate(&tie, 0, true);
    dispatcher.addTargetedDelegate(&first, -128, true);
    dispatcher.touchBegan(0, Vec2(1, 1));
    EXPECT_EQ(journal, (Lines{"first began 0", "tie began 0", "early began 0", "late began 0"}));
}

// Neither probe swallows, so it is the false answer to began, not swallowing, that keeps "passer"
// from the move and the end. The claimer is asked second and still gets the rest of the touch.
TEST_F(TouchDispatcherTest, OnlyTheClaimerReceivesMovesAndTheEnd) {
    TargetedProbe passer(journal, "passer", false), claimer(journal, "claimer", true);
    dispatcher.addTargetedDelegate(&passer, 0, false);
    dispatcher.addTargetedDelegate(&claimer, 1, false);
    dispatcher.touchBegan(3, Vec2(1, 1));
    dispatcher.touchMoved(3, Vec2(2, 2));
    dispatcher.touchEnded(3, Vec2(3, 3));
    EXPECT_EQ(journal, (Lines{"passer began 3", "claimer began 3", "claimer moved 3", "claimer ended 3"}));
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 0);
}

// "below" would claim too, but the swallowing claimer at -128 is asked before it. The touch stays
// hidden for its whole life: the move and the end reach neither "below" nor the standard probe.
TEST_F(TouchDispatcherTest, SwallowedTouchesReachNoLaterHandler) {
    TargetedProbe stack(journal, "stack", true), below(journal, "below", true);
    StandardProbe steering(journal, "steering");
    dispatcher.addTargetedDelegate(&stack, -128, true);
    dispatcher.addTargetedDelegate(&below, 0, true);
    dispatcher.addStandardDelegate(&steering, 0);
    dispatcher.touchBegan(0, Vec2(1, 1));
    dispatcher.touchMoved(0, Vec2(2, 2));
    dispatcher.touchEnded(0, Vec2(2, 2));
    EXPECT_EQ(journal, (Lines{"stack began 0", "stack moved 0", "stack ended 0"}));
}

// With swallowing off, a claim does not hide the touch from standard delegates. In both phases the
// targeted claimer is called before the standard one.
TEST_F(TouchDispatcherTest, ClaimedButNotSwallowedTouchesStillReachMultiTouchHandlers) {
    TargetedProbe hud(journal, "hud", true);
    StandardProbe steering(journal, "steering");
    dispatcher.addTargetedDelegate(&hud, 0, false);
    dispatcher.addStandardDelegate(&steering, 0);
    dispatcher.touchBegan(0, Vec2(1, 1));
    dispatcher.touchEnded(0, Vec2(1, 1));
    EXPECT_EQ(journal, (Lines{"hud began 0", "steering began 0", "hud ended 0", "steering ended 0"}));
}

TEST_F(TouchDispatcherTest, MultiTouchHandlersReceiveTheUnswallowedSetByPriority) {
    TargetedProbe picky(journal, "picky", false);
    int asked = 0;
    picky.onBegan = [&] { ++asked; };
    // Claims only the second touch of the batch.
    struct SecondOnly : TargetedTouchDelegate {
        bool onTouchBegan(Touch* touch, Event*) override { return touch->getID() == 2; }
    } secondOnly;
    StandardProbe a(journal, "a"), b(journal, "b");
    dispatcher.addTargetedDelegate(&secondOnly, 0, true);
    dispatcher.addStandardDelegate(&b, 5);
    dispatcher.addStandardDelegate(&a, 1);
    // Touch 2 is claimed and swallowed, which leaves 1 and 3 for the standard probes. "b" was
    // added first, but its priority 5 puts it after "a" with 1.
    dispatcher.touchesBegan({1, 2, 3}, {Vec2(1, 1), Vec2(2, 2), Vec2(3, 3)});
    dispatcher.touchesMoved({1, 3}, {Vec2(5, 5), Vec2(6, 6)});
    EXPECT_EQ(journal, (Lines{"a began 1 3", "b began 1 3", "a moved 1 3", "b moved 1 3"}));
    ASSERT_EQ(a.last.size(), 2u);
    // Touch 1 began at (1,1) and has moved once, to (5,5), so its previous and start locations are
    // still the same point.
    EXPECT_EQ(a.last[0]->getLocation(), Vec2(5, 5));
    EXPECT_EQ(a.last[0]->getPreviousLocation(), Vec2(1, 1));
    EXPECT_EQ(a.last[0]->getStartLocation(), Vec2(1, 1));
    EXPECT_EQ(asked, 0);
}

TEST_F(TouchDispatcherTest, HandlersAddedOrRemovedDuringDispatchAreSafe) {
    TargetedProbe remover(journal, "remover", false), victim(journal, "victim", false),
        newcomer(journal, "newcomer", false);
    // Runs while touch 0 is being handed out. "victim" is next in line but is removed before its
    // turn, so it must not be called. "newcomer" joins too late for touch 0 and is first asked
    // about touch 1.
    remover.onBegan = [&] {
        dispatcher.removeTargetedDelegate(&victim);
        dispatcher.removeTargetedDelegate(&remover);
        dispatcher.addTargetedDelegate(&newcomer, -5, false);
    };
    dispatcher.addTargetedDelegate(&remover, 0, false);
    dispatcher.addTargetedDelegate(&victim, 1, false);
    dispatcher.touchBegan(0, Vec2());
    // Nobody claimed touch 0, so its end adds no line to the journal.
    dispatcher.touchEnded(0, Vec2());
    dispatcher.touchBegan(1, Vec2());
    EXPECT_EQ(journal, (Lines{"remover began 0", "newcomer began 1"}));
    EXPECT_FALSE(dispatcher.isRegistered(&victim));
}

TEST_F(TouchDispatcherTest, ATouchBegunFromAHandlerLeavesTheBatchUnderWayWhole) {
    // The first handler starts a touch of its own while a batch of two is being handed out.
    TargetedProbe starter(journal, "starter", false);
    starter.onBegan = [&] {
        // The count is 2 when the first handler call is made, so both touches of the batch are
        // active before either is handed out. Starting touch 7 raises it to 3, which stops the
        // nested call, and the later one for touch 2, from starting another.
        if (dispatcher.getActiveTouchCount() == 2) dispatcher.touchBegan(7, Vec2());
    };
    StandardProbe all(journal, "all");
    dispatcher.addTargetedDelegate(&starter, 0, false);
    dispatcher.addStandardDelegate(&all, 0);
    dispatcher.touchesBegan({1, 2}, {Vec2(1, 1), Vec2(2, 2)});
    // The nested touch is handed out completely, standard delegate included, before the batch goes
    // on. The batch must then still arrive as "1 2", neither losing a touch nor picking up 7.
    EXPECT_EQ(journal, (Lines{"starter began 1", "starter began 7", "all began 7", "starter began 2",
                              "all began 1 2"}));
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 3);
}

TEST_F(TouchDispatcherTest, UnknownAndRepeatedIdsAreSkipped) {
    TargetedProbe claimer(journal, "claimer", true);
    dispatcher.addTargetedDelegate(&claimer, 0, true);
    // Id 9 never began, so its move and end are dropped without a call.
    dispatcher.touchMoved(9, Vec2());
    dispatcher.touchEnded(9, Vec2());
    dispatcher.touchBegan(1, Vec2());
    // Id 1 is already down, so a second begin neither asks the claimer again nor adds to the
    // count.
    dispatcher.touchBegan(1, Vec2());
    // An id without a matching position is skipped; touch 2 never becomes active and the count
    // stays at 1.
    dispatcher.touchesBegan({2}, {});
    EXPECT_EQ(journal, (Lines{"claimer began 1"}));
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 1);
}

TEST_F(TouchDispatcherTest, CancelGoesToTheClaimerAndFreesTheTouch) {
    TargetedProbe claimer(journal, "claimer", true);
    dispatcher.addTargetedDelegate(&claimer, 0, true);
    dispatcher.touchBegan(4, Vec2());
    dispatcher.touchCancelled(4, Vec2());
    // The cancel has already freed touch 4, so this move finds no touch and writes nothing.
    dispatcher.touchMoved(4, Vec2());
    EXPECT_EQ(journal, (Lines{"claimer began 4", "claimer cancelled 4"}));
    EXPECT_EQ(dispatcher.getActiveTouchCount(), 0);
}

// Overrides the began method of both delegate kinds, so the journal tells which way the dispatcher
// reached the layer.
class TouchLayer : public Layer {
public:
    static TouchLayer* make(std::vector<std::string>& journal) {
        return makeAutoreleased<TouchLayer>(journal);
    }
    using Layer::init;
    // Declaring this overload alone would hide the base init(), which the using line above keeps
    // visible.
    bool init(std::vector<std::string>& journal) {
        journal_ = &journal;
        return Layer::init();
    }
    bool onTouchBegan(Touch* touch, Event*) override {
        journal_->push_back("layer began");
        return true;
    }
    void onTouchesBegan(const std::vector<Touch*>& touches, Event*) override {
        journal_->push_back("layer touches began");
    }

private:
    // Null until init(journal) has run. The began methods use it unchecked, so layers have to come
    // from make().
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(TouchDispatcherTest, LayerRegistersWhileInTheSceneInItsMode) {
    TouchDispatcher& shared = Director::getInstance().getTouchDispatcher();
    RefPtr<Scene> scene(Scene::create());
    TouchLayer* multi = TouchLayer::make(journal);
    TouchLayer* single = TouchLayer::make(journal);
    multi->setTouchEnabled(true);
    single->setTouchMode(Layer::TouchMode::OneByOne);
    // "single" claims the touch, so if it also swallowed it, "multi" would write nothing.
    single->setSwallowsTouches(false);
    single->setTouchEnabled(true);
    scene->addChild(multi);
    scene->addChild(single);
    // Enabling touches is not enough: registration waits for onEnter. The cast picks which of the
    // layer's two delegate bases is looked up.
    EXPECT_FALSE(shared.isRegistered(static_cast<StandardTouchDelegate*>(multi)));
    scene->onEnter();
    EXPECT_TRUE(shared.isRegistered(static_cast<StandardTouchDelegate*>(multi)));
    EXPECT_TRUE(shared.isRegistered(static_cast<TargetedTouchDelegate*>(single)));
    shared.touchBegan(0, Vec2(5, 5));
    shared.touchEnded(0, Vec2(5, 5));
    EXPECT_EQ(journal, (Lines{"layer began", "layer touches began"}));
    scene->onExit();
    EXPECT_FALSE(shared.isRegistered(static_cast<StandardTouchDelegate*>(multi)));
    EXPECT_FALSE(shared.isRegistered(static_cast<TargetedTouchDelegate*>(single)));
}

TEST_F(TouchDispatcherTest, RegisteredLayerIsKeptAliveUntilUnregistered) {
    TouchDispatcher& shared = Director::getInstance().getTouchDispatcher();
    RefPtr<Scene> scene(Scene::create());
    TouchLayer* layer = TouchLayer::make(journal);
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    scene->onEnter();
    // Drops the pool's reference, so the count below shows just the lasting holders: the scene and
    // the dispatcher's registration.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(layer->getReferenceCount(), 2);
    layer->setTouchEnabled(false);
    // Disabling touches unregisters the layer at once, which leaves the scene's reference.
    EXPECT_EQ(layer->getReferenceCount(), 1);
    scene->onExit();
    EXPECT_EQ(shared.getActiveTouchCount(), 0);
}

} // namespace
