// Nodes made and dropped by the thousand every frame, as a battle's shots are: after the first frames they
// take no memory from the heap.
#include "plat/Director.h"
#include "plat/Node.h"
#include "plat/Scheduler.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// Counts heap allocations while a test asks for it. The replaced operators pair malloc with free
// themselves, which GCC's new/delete matching cannot see through.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
bool g_countAllocations = false;
int g_allocations = 0;
} // namespace

void* operator new(std::size_t size) {
    if (g_countAllocations) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace plat {
namespace {

constexpr float DT = 1.0f / 60;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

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
    if (kSanitized) GTEST_SKIP() << "the address sanitizer sees every allocation on its own";
    RefPtr<Node> layer(Node::create());
    layer->onEnter();
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_EQ(churnFrame(*layer, 1000), 1000);
    g_allocations = 0;
    g_countAllocations = true;
    int steps = 0;
    for (int frame = 0; frame < 10; ++frame)
        steps += churnFrame(*layer, 1000);
    g_countAllocations = false;
    EXPECT_EQ(steps, 10000);
    EXPECT_EQ(layer->getChildrenCount(), 0);
    EXPECT_EQ(g_allocations, 0);
    layer->onExit();
}

} // namespace
} // namespace plat
