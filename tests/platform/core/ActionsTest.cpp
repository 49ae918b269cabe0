/*
 * Runs actions on a node through the Director's action manager, in fixed steps of a sixtieth of a
 * second, and checks when they end and what they leave behind. The first pass an action gets is
 * its time 0, so an action of n frames ends on pass n + 1; most of the expected counts follow from
 * that. A table of cases covers single and combined actions, and separate tests cover call-backs
 * that stop, start or remove things while the manager is updating. The manager is shared by all
 * tests, so the fixture empties it after each one.
 */
#include "plat/Actions.h"
#include "plat/ActionManager.h"
#include "plat/Director.h"
#include "plat/Node.h"

#include <gtest/gtest.h>

#include <functional>

using namespace plat;

namespace {

constexpr float DT = 1.0f / 60;

// Every test starts with one node at (10, 10), so the expected positions below include that
// offset.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        node->setPosition(10, 10);
        // Drops the pool's reference to the new node, leaving the fixture's RefPtr to keep it
        // alive.
        AutoreleasePool::getInstance().drain();
    }
    void TearDown() override {
        // Call-backs hold references to locals of the test that made them, so no action may stay
        // in the shared manager for the next test to step.
        manager().removeAllActions();
        node.reset();
        AutoreleasePool::getInstance().drain();
    }
    static ActionManager& manager() { return Director::getInstance().getActionManager(); }
    static void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            manager().update(DT);
    }
    // Steps until the node has no running action; the number of passes it took (the first pass is time 0).
    int passesUntilDone(int limit = 1000) {
        for (int pass = 1; pass <= limit; ++pass) {
            step();
            if (node->getNumberOfRunningActions() == 0) return pass;
        }
        return -1;
    }
    RefPtr<Node> node{Node::create()};
};

struct ActionCase {
    const char* what;
    // A factory and not an action, so that the action is made inside the test, after SetUp has
    // drained the pool, and not while the table is being built.
    std::function<Action*()> make;
    int passes; // duration x 60 + 1
    std::function<void(const Node&)> check;
};

class ActionTiming : public ActionsTest, public ::testing::WithParamInterface<ActionCase> {};

// The check runs right after the last pass and mostly compares without a tolerance: the final step
// must land on the end value and not on a sum of small steps.
TEST_P(ActionTiming, EndsAfterItsDurationInTheExactEndState) {
    const ActionCase& c = GetParam();
    node->runAction(c.make());
    EXPECT_EQ(passesUntilDone(), c.passes) << c.what;
    c.check(*node);
}

void at(const Node& n, float x, float y) {
    EXPECT_FLOAT_EQ(n.getPositionX(), x);
    EXPECT_FLOAT_EQ(n.getPositionY(), y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ActionTiming,
    ::testing::Values(
        ActionCase{"move to", [] { return MoveTo::create(1, Vec2(100, 50)); }, 61,
                   [](const Node& n) { at(n, 100, 50); }},
        ActionCase{"move by", [] { return MoveBy::create(0.5f, Vec2(30, -20)); }, 31,
                   [](const Node& n) { at(n, 40, -10); }},
        ActionCase{"scale to", [] { return ScaleTo::create(0.25f, 2); }, 16,
                   [](const Node& n) { EXPECT_EQ(n.getScaleX(), 2); }},
        ActionCase{"scale by", [] { return ScaleBy::create(0.5f, 3, 0.5f); }, 31,
                   [](const Node& n) {
                       // The node starts at scale 1, so the factors are also the final scales.
                       EXPECT_EQ(n.getScaleX(), 3);
                       EXPECT_EQ(n.getScaleY(), 0.5f);
                   }},
        ActionCase{"rotate by", [] { return RotateBy::create(1, 450); }, 61,
                   [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 450); }},
        ActionCase{"rotate to takes the short way", [] { return RotateTo::create(0.5f, 270); }, 31,
                   [](const Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), -90); }},
        ActionCase{"jump lands on the line", [] { return JumpBy::create(1, Vec2(100, 0), 50, 3); }, 61,
                   [](const Node& n) { at(n, 110, 10); }},
        ActionCase{"fade out", [] { return FadeOut::create(0.5f); }, 31,
                   [](const Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        ActionCase{"fade to", [] { return FadeTo::create(1, 128); }, 61,
                   [](const Node& n) { EXPECT_EQ(n.getOpacity(), 128); }},
        ActionCase{"delay", [] { return DelayTime::create(0.3f); }, 19, [](const Node& n) { at(n, 10, 10); }},
        ActionCase{"sequence adds durations",
                   [] {
                       // 0.5 + 0.25 + 0.25 seconds is 60 frames, hence 61 passes: joining actions
                       // adds no extra pass between them.
                       return Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), DelayTime::create(0.25f),
                                                MoveBy::create(0.25f, Vec2(0, 10))});
                   },
                   61, [](const Node& n) { at(n, 20, 20); }},
        ActionCase{"spawn lasts as its longest",
                   [] {
                       // The shorter turn ends half way and must keep its 90 degrees while the
                       // move runs on.
                       return Spawn::create({MoveBy::create(1, Vec2(10, 0)), RotateBy::create(0.5f, 90)});
                   },
                   61,
                   [](const Node& n) {
                       at(n, 20, 10);
                       EXPECT_FLOAT_EQ(n.getRotation(), 90);
                   }},
        ActionCase{"repeat multiplies", [] { return Repeat::create(MoveBy::create(0.25f, Vec2(10, 0)), 4); },
                   61, [](const Node& n) { at(n, 50, 10); }},
        ActionCase{"repeat of a sequence",
                   [] {
                       // Three rounds of half a second make 90 frames. x goes out and back each
                       // round, while y gains 5, ending at 10 + 15 = 25.
                       return Repeat::create(Sequence::create({MoveBy::create(0.25f, Vec2(10, 0)),
                                                               MoveBy::create(0.25f, Vec2(-10, 5))}),
                                             3);
                   },
                   91, [](const Node& n) { at(n, 10, 25); }},
        ActionCase{"instant call-back", [] { return CallFunc::create([] {}); }, 1, [](const Node& n) {}}));

TEST_F(ActionsTest, FadeInStartsFromTransparent) {
    node->setOpacity(200);
    node->runAction(FadeIn::create(1));
    // The pass at time 0 already writes the start value, so the earlier 200 is gone before any
    // time has passed.
    step();
    EXPECT_EQ(node->getOpacity(), 0);
    step(30);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    step(30);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionsTest, JumpReachesItsHeightHalfWayThroughAHop) {
    node->runAction(JumpBy::create(1, Vec2(0, 0), 50, 1));
    // 31 passes are 30 frames, half of the single hop, where the node stands 50 above its start at
    // 10.
    step(31);
    EXPECT_NEAR(node->getPositionY(), 60, 1e-3);
}

TEST_F(ActionsTest, SequenceStartsEachRelativeActionFromWhereThePreviousEnded) {
    node->runAction(Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), MoveBy::create(0.5f, Vec2(0, 10))}));
    // After 0.5 seconds the first move is complete. The second must take (20, 10) as its start,
    // not the position the node had when the sequence was run, or x would fall back to 10.
    step(31);
    at(*node, 20, 10);
    step(15);
    at(*node, 20, 15);
}

TEST_F(ActionsTest, CallFuncsInASequenceFireOnceAtTheirTime) {
    std::vector<int> calls;
    int pass = 0;
    // The call-backs read pass by reference when they fire. The first fires at time 0, in pass 1;
    // the delay ends in pass 31, and both remaining calls go off in that same pass, one after the
    // other.
    node->runAction(
        Sequence::create({CallFunc::create([&] { calls.push_back(pass); }), DelayTime::create(0.5f),
                          CallFunc::create([&] { calls.push_back(pass); }),
                          CallFunc::create([&] { calls.push_back(pass); })}));
    for (pass = 1; pass <= 60; ++pass)
        step();
    EXPECT_EQ(calls, (std::vector<int>{1, 31, 31}));
}

TEST_F(ActionsTest, RepeatedCallFuncRunsEveryTimeInOnePass) {
    int calls = 0;
    node->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    // The second pass would show up a call made after the repeat had already finished.
    step(2);
    EXPECT_EQ(calls, 3);
}

TEST_F(ActionsTest, RepeatForeverKeepsExactLoops) {
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    // 180 frames are six loops of half a second, so x is 10 + 6 x 10 = 70. Time left over at the
    // end of a loop has to carry into the next, or the position would drift.
    step(1 + 180);
    EXPECT_NEAR(node->getPositionX(), 70, 1e-3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantActionRunsOncePerFrame) {
    int calls = 0;
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    // An action without duration never uses up the frame's time, so looping until the time is
    // spent would not end; one run per frame is the rule.
    step(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTest, NodeRemovedByItsOwnCallBackMidSequenceIsNotTouchedAgain) {
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    bool after = false;
    child->runAction(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([child] { child->removeFromParent(); }),
                          CallFunc::create([&] { after = true; }), MoveBy::create(1, Vec2(5, 5))}));
    // Without this the pool would keep the child alive for the whole test and hide any use of it
    // after its removal.
    AutoreleasePool::getInstance().drain();
    step(30);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_FALSE(after);
}

TEST_F(ActionsTest, StopAllActionsFromACallBackOfTheSameNode) {
    int moved = 0;
    // This action was added first and so runs first; the second is stopped before it has had a
    // turn, which is why moved stays 0.
    node->runAction(CallFunc::create([this] { node->stopAllActions(); }));
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++moved; })));
    step(3);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, ActionRunFromACallBackTakesItsFirstStepInTheSamePass) {
    node->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] {
                                          node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
                                      })}));
    // The delay ends in pass 31 and the new move takes its time 0 step there, leaving 30 more
    // passes. If it waited for the next pass the count would be 62.
    EXPECT_EQ(passesUntilDone(), 61);
    at(*node, 20, 10);
}

TEST_F(ActionsTest, StopByTagAndByPointer) {
    Action* tagged = node->runAction(MoveBy::create(1, Vec2(10, 0)));
    // runAction returns the action it was given, so a tag set after the start is still found.
    tagged->setTag(4);
    Action* other = node->runAction(RotateBy::create(1, 90));
    EXPECT_EQ(node->getActionByTag(4), tagged);
    node->stopActionByTag(4);
    EXPECT_EQ(node->getActionByTag(4), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1);
    node->stopAction(other);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

TEST_F(ActionsTest, CleanUpStopsWhatANodeRanAfterSomeOfItsActionsWereStopped) {
    // Every way of stopping some actions, then new ones: the node's clean-up must still find all that run.
    node->runAction(MoveBy::create(1, Vec2(5, 0)));
    node->stopAllActions();
    node->runAction(MoveBy::create(1, Vec2(10, 0)))->setTag(2);
    Action* turn = node->runAction(RotateBy::create(1, 90));
    node->runAction(ScaleBy::create(1, 2));
    node->stopActionByTag(2);
    node->stopAction(turn);
    step();
    ASSERT_EQ(node->getNumberOfRunningActions(), 1);
    node->runAction(FadeOut::create(1));
    // Comes before the fade has had a pass, so the opacity must still be 255 afterwards.
    node->cleanup();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
    const float scale = node->getScale();
    step(10);
    EXPECT_EQ(node->getScale(), scale);
    EXPECT_EQ(node->getOpacity(), 255);
    // Neither of the stopped moves had a pass, so x is still 10 here; the node must also accept
    // new actions after its clean-up.
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    step(31);
    at(*node, 20, 10);
}

TEST_F(ActionsTest, MissingActionsAreSkipped) {
    EXPECT_EQ(node->runAction(nullptr), nullptr);
    // One null entry makes the whole sequence null and not a shorter one, and runAction passes
    // null through, so a failed part needs no check at each level.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Vec2()), nullptr}), nullptr);
    EXPECT_EQ(Spawn::create({nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0);
}

} // namespace
