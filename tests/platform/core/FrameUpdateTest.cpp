// The game's per-node frame update: pause, order around doUpdate, children added during the pass, and the
// removal of dead children at the end of the pass.

#include "ProbeNode.h"

#include "plat/ActionManager.h"
#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/Scheduler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace plat;

namespace {

constexpr float DT = 1.0f / 60;

// Gives each test a parent whose children write their names to one journal as they step, so the
// order of a pass can be compared as a list.
class FrameUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent = ProbeNode::make(journal, "parent");
        // parent is a plain pointer; this reference is what keeps the node alive once the pool is
        // drained.
        holder = parent;
    }
    void TearDown() override {
        holder.reset();
        // Nodes write to the journal as they die, so they are freed here, while it still exists.
        AutoreleasePool::getInstance().drain();
    }
    // The pool shares ownership of the child until it is drained. Tests that expect a "gone" line
    // during the pass drain first, so that the parent holds the last reference.
    ProbeNode* add(const std::string& name, int z) {
        auto* child = ProbeNode::make(journal, name);
        parent->addChild(child, z);
        return child;
    }
    std::vector<std::string> journal;
    ProbeNode* parent = nullptr;
    RefPtr<Node> holder;
};

// The children are added out of order, so the pass has to sort them by z before it walks.
TEST_F(FrameUpdateTest, NegativeZChildrenRunBeforeDoUpdateAndTheRestAfter) {
    add("gun", -1);
    add("shot", 0);
    add("deep", -5);
    add("top", 3);
    parent->update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"deep", "gun", "parent", "shot", "top"}));
}

TEST_F(FrameUpdateTest, PausedNodeUpdatesNothingAndKeepsDeadChildren) {
    ProbeNode* child = add("child", 0);
    child->setIsDead(true);
    parent->setIsPauseUpdate(true);
    parent->update(DT);
    // The pause also puts off the sweep: the dead child is neither stepped nor removed until the
    // parent runs again.
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(parent->getChildrenCount(), 1);
    parent->setIsPauseUpdate(false);
    parent->update(DT);
    EXPECT_EQ(parent->getChildrenCount(), 0);
}

TEST_F(FrameUpdateTest, PausedChildFreezesOnlyItsSubtree) {
    ProbeNode* frozen = add("frozen", 0);
    frozen->addChild(ProbeNode::make(journal, "underFrozen"));
    add("free", 1);
    frozen->setIsPauseUpdate(true);
    parent->update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "free"}));
}

// A z of -1 would normally put lowFired ahead of the parent, but that half of the walk is over by
// the time doUpdate runs.
TEST_F(FrameUpdateTest, ChildAddedDuringDoUpdateIsUpdatedInTheSamePass) {
    add("old", 0);
    parent->onStep = [this] {
        parent->onStep = nullptr;
        add("fired", 0);
        add("lowFired", -1);
    };
    parent->update(DT);
    // Both are appended during the pass and reached by the walk after doUpdate, whatever their z.
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "old", "fired", "lowFired"}));
}

// The walk has to read the length of the list afresh after each step; a count taken at the start
// would leave the bullet out until the next frame.
TEST_F(FrameUpdateTest, ChildAppendedByAChildIsUpdatedInTheSamePass) {
    ProbeNode* gun = add("gun", 0);
    gun->onStep = [this, gun] {
        gun->onStep = nullptr;
        add("bullet", 0);
    };
    parent->update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "gun", "bullet"}));
}

TEST_F(FrameUpdateTest, ReadingTheChildrenMidPassDoesNotReorderTheWalk) {
    add("a", 5);
    ProbeNode* b = add("b", 5);
    add("c", 5);
    b->onStep = [this, b] {
        b->onStep = nullptr;
        add("low", 1);
        // In the middle of a pass the list comes back unsorted, with low at the back in spite of
        // its smaller z. Sorting here would give low, a, b, c, and the walk, moving on from index
        // 1 to 2, would step b a second time.
        EXPECT_EQ(parent->getChildren().back()->getName(), "low");
    };
    parent->update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "a", "b", "c", "low"}));
    // After the pass the same call sorts again, and low comes to the front.
    EXPECT_EQ(parent->getChildren().front()->getName(), "low");
}

TEST_F(FrameUpdateTest, ChildMarkedDeadDuringThePassIsStillUpdatedThenRemoved) {
    ProbeNode* first = add("first", 0);
    ProbeNode* second = add("second", 0);
    // Being dead only counts at the end of the pass, so second still takes its step.
    first->onStep = [second] { second->setIsDead(true); };
    AutoreleasePool::getInstance().drain();
    parent->update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "first", "second", "gone second"}));
    EXPECT_EQ(parent->getChildrenCount(), 1);
}

TEST_F(FrameUpdateTest, DeadChildIsRemovedMidActionAndItsActionStops) {
    // The parent has to be entered so that its children's actions run.
    parent->onEnter();
    ProbeNode* explosion = add("explosion", 0);
    // Lets the test read the node after the parent has let go of it.
    RefPtr<Node> keep(explosion);
    explosion->runAction(Sequence::create(
        {MoveBy::create(1, Vec2(100, 0)), CallFunc::create([this] { journal.push_back("finished"); })}));
    ActionManager& actions = Director::getInstance().getActionManager();
    for (int frame = 0; frame < 10; ++frame)
        actions.update(DT);
    explosion->setIsDead(true);
    parent->update(DT);
    EXPECT_EQ(explosion->getParent(), nullptr);
    EXPECT_EQ(explosion->getNumberOfRunningActions(), 0);
    const float x = explosion->getPositionX();
    // Two seconds, more than the rest of the one-second move, so a surviving action would both
    // shift the node and write "finished".
    for (int frame = 0; frame < 120; ++frame)
        actions.update(DT);
    EXPECT_EQ(explosion->getPositionX(), x);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finished"), 0);
    parent->onExit();
}

TEST_F(FrameUpdateTest, DeadChildrenAreRemovedWithCleanupAndTheirTimersStop) {
    ProbeNode* a = add("a", 0);
    ProbeNode* b = add("b", 1);
    // Keeps a alive past its removal, so that its timer can be asked about afterwards.
    RefPtr<Node> keepA(a);
    a->schedule([](float) {}, 0, "tick");
    a->setIsDead(true);
    b->setIsDead(true);
    parent->update(DT);
    EXPECT_EQ(parent->getChildrenCount(), 0);
    EXPECT_FALSE(a->isScheduled("tick"));
}

TEST_F(FrameUpdateTest, ANodeThatRemovesItselfDuringItsStepSurvivesTheCall) {
    ProbeNode* leaving = add("leaving", 0);
    add("after", 1);
    leaving->onStep = [leaving] { leaving->removeFromParent(); };
    // The parent's reference is now the last one, so the step gives up the node it is running on.
    // Something must hold the node until the call returns.
    AutoreleasePool::getInstance().drain();
    parent->update(DT);
    // The leaving node is released after its own step; the walk then goes on with the shifted list.
    EXPECT_EQ(parent->getChildrenCount(), 1);
    EXPECT_NE(std::find(journal.begin(), journal.end(), "gone leaving"), journal.end());
}

// Who removes whom during the pass, and the order the other children are still updated in.
struct RemovalCase {
    const char* label;
    const char* remover; // the child whose step removes, or "parent" for doUpdate
    const char* removed;
    std::vector<std::string> steps; // the journal's step entries (destructor lines left out)
    // Lets the test library print the label and not the raw bytes of the case.
    friend void PrintTo(const RemovalCase& c, std::ostream* os) { *os << c.label; }
};

class RemovalDuringThePass : public FrameUpdateTest, public ::testing::WithParamInterface<RemovalCase> {};

// A removal shifts the later children down by one. When a removes itself from index 1, b moves to
// index 1 and must come next; stepping on to index 2 would miss it. When doUpdate removes low, the
// second half has to start one place earlier.
TEST_P(RemovalDuringThePass, EveryRemainingChildIsUpdatedOnceInOrder) {
    const RemovalCase& c = GetParam();
    ProbeNode* nodes[] = {add("low", -1), add("a", 0), add("b", 0), add("c", 0)};
    auto byName = [&](const std::string& name) -> ProbeNode* {
        if (name == "parent") return parent;
        for (ProbeNode* node : nodes)
            if (node->getName() == name) return node;
        return nullptr;
    };
    // Both names are looked up before the pass, while all the nodes are certain to exist.
    ProbeNode* remover = byName(c.remover);
    ProbeNode* removed = byName(c.removed);
    remover->onStep = [remover, removed] {
        remover->onStep = nullptr;
        removed->removeFromParent();
    };
    AutoreleasePool::getInstance().drain();
    parent->update(DT);
    std::vector<std::string> steps;
    // When a removed node is destroyed is not the point here, so those lines are left out and only
    // steps are compared.
    for (const std::string& entry : journal)
        if (entry.rfind("gone ", 0) != 0) steps.push_back(entry);
    EXPECT_EQ(steps, c.steps) << c.label;
}

INSTANTIATE_TEST_SUITE_P(
    FrameUpdate, RemovalDuringThePass,
    ::testing::Values(RemovalCase{"self", "a", "a", {"low", "parent", "a", "b", "c"}},
                      RemovalCase{"earlier sibling", "b", "a", {"low", "parent", "a", "b", "c"}},
                      RemovalCase{"later sibling", "a", "b", {"low", "parent", "a", "c"}},
                      RemovalCase{"low child by doUpdate", "parent", "low", {"low", "parent", "a", "b", "c"}},
                      RemovalCase{
                          "low child removes itself", "low", "low", {"low", "parent", "a", "b", "c"}}),
    [](const auto& info) {
        std::string name = info.param.label;
        // Test names may not contain spaces.
        std::replace(name.begin(), name.end(), ' ', '_');
        return name;
    });

TEST_F(FrameUpdateTest, SchedulerDrivesTheTraversalOfScheduledNodes) {
    // Only the parent is scheduled; the child gets its step through the parent's pass.
    add("child", 0);
    parent->scheduleUpdate();
    Director::getInstance().getScheduler().update(DT);
    EXPECT_EQ(journal, (std::vector<std::string>{"parent", "child"}));
    // The scheduler is shared, so the parent is taken out before the fixture lets go of it.
    parent->unscheduleUpdate();
}

TEST_F(FrameUpdateTest, DeadChildrenLeaveFromLastToFirstAndTheLivingKeepTheirOrder) {
    parent->onEnter();
    for (const char* name : {"a", "b", "c", "d", "e", "f"})
        add(name, 0)->setIsDead(std::string("bde").find(name) != std::string::npos);
    AutoreleasePool::getInstance().drain();
    journal.clear();
    parent->update(DT);
    std::vector<std::string> leaving;
    for (const std::string& line : journal)
        if (line.rfind("exit ", 0) == 0 || line.rfind("gone ", 0) == 0) leaving.push_back(line);
    // All the exits come before the first release, so a child's exit may still refer to a sibling
    // that is leaving in the same sweep.
    EXPECT_EQ(leaving,
              (std::vector<std::string>{"exit e", "exit d", "exit b", "gone e", "gone d", "gone b"}));
    std::string living;
    for (const Node* child : parent->getChildren())
        living += child->getName();
    EXPECT_EQ(living, "acf");
    parent->onExit();
}

TEST_F(FrameUpdateTest, ADeadChildWhoseExitRemovesSiblingsLeavesTheRestWhole) {
    parent->onEnter();
    ProbeNode* a = add("a", 0);
    ProbeNode* b = add("b", 0);
    ProbeNode* c = add("c", 0);
    ProbeNode* d = add("d", 0);
    add("e", 0);
    // d leaves first and takes a living sibling and an already-dead one (b, whose turn comes later) with it;
    // c, already through its exit, is asked to go again by b.
    d->setIsDead(true);
    b->setIsDead(true);
    c->setIsDead(true);
    // A dead child can be reached both by the sweep and by another child's exit. The counts below
    // require each exit to run once and c to be released once, whichever gets there first.
    d->onLeave = [this, a, b] {
        parent->removeChild(a, true);
        parent->removeChild(b, true);
    };
    b->onLeave = [this, c] { parent->removeChild(c, true); };
    AutoreleasePool::getInstance().drain();
    parent->update(DT);
    std::string living;
    for (const Node* child : parent->getChildren())
        living += child->getName();
    EXPECT_EQ(living, "e");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit b"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "exit c"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "gone c"), 1);
    parent->onExit();
}

// A dying child's exit that moves the list under the sweep: the children noted as leaving earlier must still
// be the ones taken out, wherever they now sit.
struct ListMove {
    // Used as the test's name, so it holds letters only.
    const char* name;
    // What b's exit does to the list of a b c d (c and b dead, c noted first).
    std::function<void(Node& parent, Node& a, Node& c)> move;
    // The names left after the sweep, joined in list order.
    const char* living;
};

class MovedDuringTheSweep : public FrameUpdateTest, public ::testing::WithParamInterface<ListMove> {};

// With a b c d, c is noted at index 2 before b's exit changes the list. If a is then removed, or c
// is sorted behind d, index 2 holds d, so taking out children by the index noted would remove a
// living one and leave c behind.
TEST_P(MovedDuringTheSweep, TakesOutTheDeadAndOnlyThem) {
    parent->onEnter();
    ProbeNode* a = add("a", 0);
    ProbeNode* b = add("b", 0);
    ProbeNode* c = add("c", 0);
    add("d", 0);
    c->setIsDead(true);
    b->setIsDead(true);
    b->onLeave = [this, a, c] { GetParam().move(*parent, *a, *c); };
    // Leaves b and c to the parent alone, so their "gone" lines fall within the pass.
    AutoreleasePool::getInstance().drain();
    parent->update(DT);
    std::string living;
    for (const Node* child : parent->getChildren())
        living += child->getName();
    EXPECT_EQ(living, GetParam().living);
    // Each dead child has to exit and be freed exactly once even though the list changed between
    // the two.
    for (const char* line : {"exit b", "exit c", "gone b", "gone c"})
        EXPECT_EQ(std::count(journal.begin(), journal.end(), line), 1) << line;
    parent->onExit();
}

INSTANTIATE_TEST_SUITE_P(
    Sweep, MovedDuringTheSweep,
    ::testing::Values(ListMove{"RemovesAnEarlierSibling",
                               [](Node& parent, Node& a, Node&) { parent.removeChild(&a, true); }, "d"},
                      ListMove{"ReordersTheList",
                               [](Node& parent, Node&, Node& c) {
                                   // b stays where it was; c, noted already, moves behind d.
                                   c.setZOrder(1);
                                   (void)parent.getChildren();
                               },
                               "ad"},
                      ListMove{"AppendsAChild",
                               [](Node& parent, Node&, Node&) {
                                   // A fifth child may make the list move to a larger room, so the
                                   // sweep cannot rely on an address inside the old one. f is a
                                   // plain node and writes nothing to the journal.
                                   Node* f = Node::create();
                                   f->setName("f");
                                   parent.addChild(f);
                               },
                               "adf"}),
    [](const ::testing::TestParamInfo<ListMove>& info) { return std::string(info.param.name); });

} // namespace
