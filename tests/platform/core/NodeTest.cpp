/*
 * Small node trees are built under a shared root, put through one operation, and then judged by
 * order, geometry, reference counts or what the probes wrote to the journal. Probe nodes append a
 * line when they are entered, left or drawn, so the order of the calls can be compared as a list
 * of strings. Tables of cases drive the sorting and transform tests through the same fixture. The
 * last test leaves the fixture aside and checks the memory of bare reference-counted objects.
 */
#include "ProbeNode.h"

#include "plat/ActionManager.h"
#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/Renderer.h"
#include "plat/Scheduler.h"
#include "plat/ShaderProgram.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

using namespace plat;

namespace {

class NodeTest : public ::testing::Test {
protected:
    // The root goes first, so that the drain can free the nodes it held. Both must happen while
    // the fixture lives: a probe writes to the journal from its destructor, and the pool outlasts
    // the journal.
    void TearDown() override {
        root.reset();
        AutoreleasePool::getInstance().drain();
    }
    std::vector<std::string> journal;
    RefPtr<Node> root{Node::create()};
};

std::vector<std::string> names(const Node& parent) {
    std::vector<std::string> out;
    for (const Node* child : parent.getChildren())
        out.push_back(child->getName());
    return out;
}

// One sorting case: children are added in the order of added, then those named in reordered get a
// new z one by one.
struct OrderCase {
    const char* what;
    std::vector<std::pair<std::string, int>> added; // name, z
    std::vector<std::pair<std::string, int>> reordered;
    std::vector<std::string> expected;
};

class DrawingOrder : public NodeTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(DrawingOrder, ChildrenSortByZThenArrival) {
    const OrderCase& c = GetParam();
    for (const auto& [name, z] : c.added)
        root->addChild(ProbeNode::make(journal, name), z);
    // Setting a z may rearrange the list being walked, so the loop is left straight after the call
    // and the next name is searched for from the start.
    for (const auto& [name, z] : c.reordered)
        for (Node* child : root->getChildren())
            if (child->getName() == name) {
                child->setZOrder(z);
                break;
            }
    EXPECT_EQ(names(*root), c.expected) << c.what;
}

// In the mixed case b and d share -1, c has 0, a and e share 2, and each pair stays in order of
// arrival: b, d, c, a, e. In the third case a is given the z it already has, and that alone moves
// it behind b and c.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawingOrder,
    ::testing::Values(
        OrderCase{"ties keep insertion order", {{"a", 0}, {"b", 0}, {"c", 0}}, {}, {"a", "b", "c"}},
        OrderCase{
            "mixed z", {{"a", 2}, {"b", -1}, {"c", 0}, {"d", -1}, {"e", 2}}, {}, {"b", "d", "c", "a", "e"}},
        OrderCase{
            "reorder goes last among equals", {{"a", 1}, {"b", 1}, {"c", 1}}, {{"a", 1}}, {"b", "c", "a"}},
        OrderCase{"reorder to a lower z", {{"a", 0}, {"b", 5}, {"c", 5}}, {{"c", -3}}, {"c", "a", "b"}}));

// zm1 is added after z1 but drawn before its parent because its z is negative. The hidden node has
// a visible child, which must stay undrawn too, so visibility is decided for the whole branch.
TEST_F(NodeTest, VisitDrawsLowChildrenThenSelfThenTheRestAndSkipsInvisibleSubtrees) {
    auto* parent = ProbeNode::make(journal, "p");
    root->addChild(parent);
    parent->addChild(ProbeNode::make(journal, "z1"), 1);
    parent->addChild(ProbeNode::make(journal, "zm1"), -1);
    auto* hidden = ProbeNode::make(journal, "hidden");
    hidden->addChild(ProbeNode::make(journal, "underHidden"));
    hidden->setVisible(false);
    parent->addChild(hidden, 0);
    journal.clear();
    root->visit(Renderer::getInstance(), Affine::identity());
    EXPECT_EQ(journal, (std::vector<std::string>{"draw zm1", "draw p", "draw z1"}));
}

// expectedWorld leaves out the root's own offset, which the test adds when it compares.
struct TransformCase {
    const char* what;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    Vec2 local, expectedWorld;
};

class Transform : public NodeTest, public ::testing::WithParamInterface<TransformCase> {};

TEST_P(Transform, MapsLocalPointsToWorldAndBack) {
    const TransformCase& c = GetParam();
    Node* node = Node::create();
    root->addChild(node);
    // With the root away from the origin, a conversion that stopped at the node's direct parent
    // would miss by (10, 20).
    root->setPosition(10, 20);
    node->setPosition(c.position);
    node->setAnchorPoint(c.anchor);
    node->setContentSize(c.size);
    node->setScale(c.scaleX, c.scaleY);
    node->setRotation(c.rotation);
    const Vec2 world = node->convertToWorldSpace(c.local);
    EXPECT_NEAR(world.x, c.expectedWorld.x + 10, 1e-3) << c.what;
    EXPECT_NEAR(world.y, c.expectedWorld.y + 20, 1e-3) << c.what;
    // The result is mapped back from the computed point, so this checks that the two conversions
    // are inverses of each other.
    const Vec2 back = node->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, c.local.x, 1e-3) << c.what;
    EXPECT_NEAR(back.y, c.local.y, 1e-3) << c.what;
}

// Scale about the anchor: the anchor of a 40 by 20 node is at (20, 10), so local (40, 20) lies
// (20, 10) from it. Scaled by 2 and 3 that is (40, 30), and added to the position it gives (140,
// 130). With both scales -1, (10, 10) from the anchor becomes (-10, -10), hence (40, 40).
INSTANTIATE_TEST_SUITE_P(
    Cases, Transform,
    ::testing::Values(
        TransformCase{"translation", {5, 6}, {0, 0}, {10, 10}, 1, 1, 0, {1, 2}, {6, 8}},
        TransformCase{
            "anchor sits at the position", {100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, {20, 10}, {100, 100}},
        TransformCase{
            "scale about the anchor", {100, 100}, {0.5f, 0.5f}, {40, 20}, 2, 3, 0, {40, 20}, {140, 130}},
        TransformCase{"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
        TransformCase{"negative scale turns half round",
                      {50, 50},
                      {0.5f, 0.5f},
                      {20, 20},
                      -1,
                      -1,
                      0,
                      {20, 20},
                      {40, 40}}));

// The 40 by 20 content doubles to 80 by 40, and the quarter turn swaps the sides to 40 by 80.
// Centred on (100, 200), its lower corner is at (80, 160).
TEST_F(NodeTest, BoundingBoxIsTheTransformedContentInParentSpace) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 200);
    node->setRotation(90);
    node->setScale(2);
    const Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 80, 1e-3);
    EXPECT_NEAR(box.origin.y, 160, 1e-3);
    EXPECT_NEAR(box.size.width, 40, 1e-3);
    EXPECT_NEAR(box.size.height, 80, 1e-3);
}

// A probe notes entering after the base call has entered its children, so b comes before a; it
// notes leaving before the base call, so a comes first on the way out. A child added to a running
// parent is entered at once.
TEST_F(NodeTest, EnterAndExitReachTheWholeSubtree) {
    auto* a = ProbeNode::make(journal, "a");
    a->addChild(ProbeNode::make(journal, "b"));
    root->addChild(a);
    root->onEnter();
    EXPECT_EQ(journal, (std::vector<std::string>{"enter b", "enter a"}));
    EXPECT_TRUE(a->getChildren()[0]->isRunning());
    journal.clear();
    a->addChild(ProbeNode::make(journal, "late"));
    EXPECT_EQ(journal, (std::vector<std::string>{"enter late"}));
    journal.clear();
    root->onExit();
    EXPECT_EQ(journal, (std::vector<std::string>{"exit a", "exit b", "exit late"}));
    EXPECT_FALSE(a->isRunning());
}

// The pool still holds both nodes after the removal, so the raw pointers may be used in the
// checks. The action and the named timer sit on the grandchild, to show that clean-up goes down
// the tree.
TEST_F(NodeTest, CleanupStopsActionsAndTimersOfTheSubtree) {
    Node* child = Node::create();
    Node* grandChild = Node::create();
    root->addChild(child);
    child->addChild(grandChild);
    grandChild->runAction(MoveBy::create(1, Vec2(10, 0)));
    grandChild->schedule([](float) {}, 0.5f, "tick");
    child->scheduleUpdate();
    ASSERT_EQ(grandChild->getNumberOfRunningActions(), 1);
    child->removeFromParentAndCleanup(true);
    EXPECT_EQ(grandChild->getNumberOfRunningActions(), 0);
    EXPECT_FALSE(grandChild->isScheduled("tick"));
    EXPECT_FALSE(Director::getInstance().getScheduler().isUpdateScheduled(child));
}

// Detaching with false clears the parent but leaves the move registered, so a node can change
// parents without losing its actions.
TEST_F(NodeTest, RemovalWithoutCleanupKeepsActions) {
    Node* child = Node::create();
    RefPtr<Node> keep(child);
    root->addChild(child);
    child->runAction(MoveBy::create(1, Vec2(10, 0)));
    child->removeFromParentAndCleanup(false);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1);
}

TEST_F(NodeTest, DestroyedNodeLeavesNoActionsOrTimersBehind) {
    ActionManager& manager = Director::getInstance().getActionManager();
    {
        RefPtr<Node> node(Node::create());
        node->runAction(MoveBy::create(1, Vec2(10, 0)));
        node->schedule([](float) {}, 0, "tick");
        // This drops the pool's reference, leaving the RefPtr as the owner. The node is then
        // destroyed at the closing brace, before the two updates, and not as late as TearDown.
        AutoreleasePool::getInstance().drain();
    }
    // Stepping afterwards must not touch the freed node.
    manager.update(1.0f / 60);
    Director::getInstance().getScheduler().update(1.0f / 60);
}

TEST_F(NodeTest, ChildrenAreRetainedAndReleasedOnRemoval) {
    Node* child = Node::create();
    root->addChild(child);
    // Once the pool has let go, the count of 1 is the root's own reference. Taking keep makes it
    // 2, and the removal brings it back to 1.
    AutoreleasePool::getInstance().drain();
    EXPECT_EQ(child->getReferenceCount(), 1);
    RefPtr<Node> keep(child);
    root->removeChild(child);
    EXPECT_EQ(child->getReferenceCount(), 1);
}

// A second parent does not take the child over: the first keeps it and the other stays empty. A
// null child is ignored as well, so the root's count remains 1.
TEST_F(NodeTest, AddingAChildThatHasAParentIsSkipped) {
    Node* child = Node::create();
    Node* other = Node::create();
    root->addChild(child);
    other->addChild(child);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(other->getChildrenCount(), 0);
    root->addChild(nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1);
}

// The count of 2 is keep plus the root. Setting null gives up the root's share.
TEST_F(NodeTest, ShaderProgramIsRetainedUntilReplaced) {
    ShaderProgram* program = ShaderProgram::create();
    ASSERT_NE(program, nullptr);
    RefPtr<ShaderProgram> keep(program);
    AutoreleasePool::getInstance().drain();
    root->setShaderProgram(program);
    EXPECT_EQ(program->getReferenceCount(), 2);
    root->setShaderProgram(nullptr);
    EXPECT_EQ(program->getReferenceCount(), 1);
}

TEST_F(NodeTest, GetChildByTag) {
    root->addChild(Node::create(), 0, 7);
    Node* tagged = Node::create();
    // The lower z places this node ahead of the one added first, so the lookup has to go by tag
    // and not by position.
    root->addChild(tagged, -1, 9);
    EXPECT_EQ(root->getChildByTag(9), tagged);
    EXPECT_EQ(root->getChildByTag(3), nullptr);
    root->removeChildByTag(9);
    EXPECT_EQ(root->getChildrenCount(), 1);
}

// A reference-counted object of N bytes of its own, filled with a pattern it can check.
template <std::size_t N> struct Payload : plat::Ref {
    explicit Payload(uint8_t mark) { std::fill(std::begin(bytes), std::end(bytes), mark); }
    bool holds(uint8_t mark) const {
        return std::all_of(std::begin(bytes), std::end(bytes), [mark](uint8_t b) { return b == mark; });
    }
    // N counts these bytes alone; what Ref itself holds comes on top.
    uint8_t bytes[N];
};

TEST(RefMemory, ObjectsOfEverySizeKeepTheirOwnMemoryAcrossReuse) {
    // Sizes on both sides of the pooled range and of its size classes, many alive at once, some dropped and
    // made again in between: every object must still hold its own pattern.
    std::vector<plat::Ref*> alive;
    // Runs parallel to alive. The list holds base pointers, so each check remembers the concrete
    // type and the mark of the object at its index.
    std::vector<std::function<bool(const plat::Ref*)>> checks;
    auto make = [&](int i) {
        // The factor 7 is odd, so the mark repeats only after 256 objects and neighbours differ:
        // object 0 gets 1, object 1 gets 8, and object 37 wraps from 260 to 4.
        const uint8_t mark = uint8_t(i * 7 + 1);
        plat::Ref* object = nullptr;
        std::function<bool(const plat::Ref*)> check;
        switch (i % 5) {
        case 0:
            object = new Payload<1>(mark);
            check = [mark](const plat::Ref* r) { return static_cast<const Payload<1>*>(r)->holds(mark); };
            break;
        case 1:
            object = new Payload<17>(mark);
            check = [mark](const plat::Ref* r) { return static_cast<const Payload<17>*>(r)->holds(mark); };
            break;
        case 2:
            object = new Payload<300>(mark);
            check = [mark](const plat::Ref* r) { return static_cast<const Payload<300>*>(r)->holds(mark); };
            break;
        case 3:
            object = new Payload<1000>(mark);
            check = [mark](const plat::Ref* r) { return static_cast<const Payload<1000>*>(r)->holds(mark); };
            break;
        default:
            object = new Payload<5000>(mark);
            check = [mark](const plat::Ref* r) { return static_cast<const Payload<5000>*>(r)->holds(mark); };
            break;
        }
        EXPECT_EQ(reinterpret_cast<uintptr_t>(object) % alignof(std::max_align_t), 0u);
        alive.push_back(object);
        checks.push_back(check);
    };
    for (int i = 0; i < 2000; ++i)
        make(i);
    // The objects were made with plain new, so this one release destroys them. A step of 3 over a
    // cycle of 5 sizes frees some of each size, and the null marks the slot as empty for the last
    // loop.
    for (size_t i = 0; i < alive.size(); i += 3) {
        alive[i]->release();
        alive[i] = nullptr;
    }
    // New objects of all five sizes are made after the gaps have opened. Numbering goes on from
    // 2000, so an object's number still equals its index.
    for (int i = 2000; i < 3000; ++i)
        make(i);
    for (size_t i = 0; i < alive.size(); ++i) {
        if (!alive[i]) continue;
        EXPECT_TRUE(checks[i](alive[i])) << "object " << i;
        alive[i]->release();
    }
}

} // namespace
