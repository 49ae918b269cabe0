// Nodes made and dropped by the thousand every frame, as a battle's shots are: after the first frames they
// take no memory from the heap.
#include "plat/Director.h"
#include "plat/Node.h"
#include "plat/Scheduler.h"

#include "HeapCounter.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

constexpr float DT = 1.0f / 60;

// One frame of churn: `count` shots, each with three looks (so their child lists grow through several
// sizes) and a per-frame step on the scheduler, made, stepped once and swept away dead.
int churnFrame(Node& layer, int count) {
    int steps = 0;
    for (int i = 0; i < count; ++i) {
        Node* shot = Node::create();
        for (int look = 0; look < 3; ++look)
            shot->addChild(Node::create());
        layer.addChild(shot);
        shot->schedule([&steps](float) { ++steps; }, 0, "step");
        shot->setIsDead(true);
    }
    Director::getInstance().getScheduler().update(DT);
    layer.update(DT);
    AutoreleasePool::getInstance().drain();
    return steps;
}

TEST(ChurnTest, ShotsMadeAndDroppedEveryFrameTakeNothingFromTheHeap) {
    if (HeapCounter::kSanitized) GTEST_SKIP() << "the address sanitizer sees every allocation on its own";
    RefPtr<Node> layer(Node::create());
    layer->onEnter();
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(churnFrame(*layer, 1000), 1000);
    HeapCounter::start();
    int steps = 0;
    for (int frame = 0; frame < 10; ++frame)
        steps += churnFrame(*layer, 1000);
    const int allocations = HeapCounter::stop();
    EXPECT_EQ(steps, 10000);
    EXPECT_EQ(layer->getChildrenCount(), 0);
    EXPECT_EQ(allocations, 0);
    layer->onExit();
}

} // namespace
} // namespace plat
