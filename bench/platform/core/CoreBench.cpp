// Per-frame costs of the platform core: the update traversal with shots dying and spawning, the drawing pass,
// running actions and timer churn.
#include "plat/ActionManager.h"
#include "plat/Actions.h"
#include "plat/Director.h"
#include "plat/Node.h"
#include "plat/Renderer.h"
#include "plat/Scheduler.h"

#include <benchmark/benchmark.h>

using namespace plat;

// Moves one unit per update whatever dt is, so lifetime is counted in updates. A shot at 899
// reaches 900 on the first update and stays, then reaches 901 on the second and is marked dead.
struct Shot : Node {
    static Shot* make() { return makeAutoreleased<Shot>(); }
    void doUpdate(float dt) override {
        setPosition(getPositionX(), getPositionY() + 1);
        if (getPositionY() > 900) setIsDead(true);
    }
};

// Holds the population at the argument: after each update the loop adds as many shots as the layer
// has lost.
static void BM_TraversalWithChurn(benchmark::State& state) {
    RefPtr<Node> layer(Node::create());
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = Shot::make();
        // Staggered heights spread the deaths over many frames. With 2000 shots, each height from
        // 0 to 899 is shared by two or three of them.
        s->setPositionY(float(i % 900));
        layer->addChild(s);
    }
    AutoreleasePool::getInstance().drain();
    for (auto _ : state) {
        layer->update(1.0f / 60);
        while (layer->getChildrenCount() < state.range(0))
            layer->addChild(Shot::make());
        // Draining on every pass plays the part of the end of a frame. Otherwise the pool's
        // references to new shots would pile up.
        AutoreleasePool::getInstance().drain();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TraversalWithChurn)->Arg(500)->Arg(2000);

static void BM_Visit(benchmark::State& state) {
    RefPtr<Node> layer(Node::create());
    for (int i = 0; i < state.range(0); ++i) {
        auto* s = Shot::make();
        s->setRotation(float(i));
        // The second argument cycles through 0, 1 and 2, so neighbours in insertion order never
        // share a value.
        layer->addChild(s, i % 3);
    }
    AutoreleasePool::getInstance().drain();
    for (auto _ : state)
        layer->visit(Renderer::getInstance(), Affine::identity());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Visit)->Arg(2000);

// One cycle of move and fade lasts 0.7 s, or about 42 updates, and RepeatForever keeps every node
// busy however many iterations run.
static void BM_Actions(benchmark::State& state) {
    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < state.range(0); ++i) {
        nodes.emplace_back(Node::create());
        nodes.back()->runAction(RepeatForever::create(
            Sequence::create({MoveBy::create(0.5f, Vec2(10, 0)), FadeOut::create(0.2f)})));
    }
    AutoreleasePool::getInstance().drain();
    ActionManager& m = Director::getInstance().getActionManager();
    for (auto _ : state)
        m.update(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The manager belongs to the shared Director, and the library may call this function several
    // times. Actions left behind would add to the next run's load.
    m.removeAllActions();
}
BENCHMARK(BM_Actions)->Arg(1000);

// Times the creation and destruction of a node that has no timers while 50 other nodes do have
// one. The scheduler is never advanced here, so those timers only take up room.
static void BM_CleanupOfUnscheduledNodes(benchmark::State& state) {
    Scheduler& s = Director::getInstance().getScheduler();
    std::vector<RefPtr<Node>> timed;
    for (int i = 0; i < 50; ++i) {
        timed.emplace_back(Node::create());
        timed.back()->schedule([](float) {}, 0.5f, "t");
    }
    for (auto _ : state) {
        RefPtr<Node> n(Node::create());
        // The pool lets go of its reference first, so the node dies when n leaves scope at the end
        // of this pass.
        AutoreleasePool::getInstance().drain();
    }
    s.unscheduleAll();
}
BENCHMARK(BM_CleanupOfUnscheduledNodes);

BENCHMARK_MAIN();
