// A finger held down on the battle moves every frame: handing its moves out takes nothing from the heap.
#include "plat/Event.h"
#include "plat/StandardTouchDelegate.h"
#include "plat/TargetedTouchDelegate.h"
#include "plat/Touch.h"
#include "plat/TouchDispatcher.h"

#include "HeapCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

struct Claimer : TargetedTouchDelegate {
    bool onTouchBegan(Touch* touch, Event*) override { return touch->getID() == 1; }
    void onTouchMoved(Touch*, Event*) override { ++moves; }
    int moves = 0;
};

struct Watcher : StandardTouchDelegate {
    void onTouchesMoved(const std::vector<Touch*>& touches, Event*) override { moves += int(touches.size()); }
    int moves = 0;
};

TEST(TouchAllocTest, MovesOfHeldTouchesTakeNothingFromTheHeap) {
    if (HeapCounter::kSanitized) GTEST_SKIP() << "the address sanitizer sees every allocation on its own";
    TouchDispatcher dispatcher;
    Claimer claimer;
    Watcher watcher;
    dispatcher.addTargetedDelegate(&claimer, 0, true);
    dispatcher.addStandardDelegate(&watcher, 0);
    dispatcher.touchesBegan({1, 2}, {Vec2(1, 1), Vec2(2, 2)});
    const std::vector<int> ids{1, 2};
    std::vector<Vec2> points{Vec2(3, 3), Vec2(4, 4)};
    // The first moves grow what the dispatcher keeps; from then on nothing new is needed.
    dispatcher.touchMoved(1, Vec2(2, 2));
    dispatcher.touchesMoved(ids, points);
    HeapCounter::start();
    for (int frame = 0; frame < 100; ++frame) {
        dispatcher.touchMoved(1, Vec2(float(frame), 0));
        points[1] = Vec2(0, float(frame));
        dispatcher.touchesMoved(ids, points);
    }
    const int allocations = HeapCounter::stop();
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(claimer.moves, 202);
    EXPECT_EQ(watcher.moves, 101);
    dispatcher.removeAllDelegates();
}

} // namespace
} // namespace plat
