/*
 * Checks the order in which a stack of layers and their child widgets are offered a touch, and who
 * hears its end. Probe widgets and layers write their hook calls into one log owned by the Routing
 * scene, and the routing tests compare that log and the count of touches that fell through with
 * what they expect. Claiming decides who gets the later hooks, while the shield flags decide
 * whether layers below are reached or swept. The last two tests cover state changes and the
 * removal of dead children without a scene.
 */
#include "UiTestSupport.h"

#include "plat/Touch.h"
#include "ui/VkUILayer.h"
#include "ui/VkUILayerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using plat::Vec2;
using Log = std::vector<std::string>;

std::string at(const plat::Touch* touch) {
    const Vec2 p = touch->getLocation();
    return "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
}

// A widget (or layer) that writes each of its own hooks into a shared log and claims when told to.
template <class Base> class Probe : public Base {
public:
    // The probe is autoreleased, so the caller must add it to a parent or the stack to keep it. It
    // stores the log's address, so the log must outlive its hook calls.
    static Probe* make(const std::string& name, bool claims, Log& log) {
        Probe* probe = plat::makeAutoreleased<Probe>();
        probe->name = name;
        probe->claims = claims;
        probe->log = &log;
        return probe;
    }
    bool doTouchBegan(plat::Touch* touch, plat::Event*) override {
        log->push_back(name + ".began");
        return claims;
    }
    void doTouchEnded(plat::Touch* touch, plat::Event*) override {
        log->push_back(name + ".ended" + at(touch));
    }
    void doTouchMoved(plat::Touch*, plat::Event*) override { log->push_back(name + ".moved"); }

    std::string name;
    bool claims = false;
    Log* log = nullptr;

protected:
    friend struct plat::Creation;
};
using ProbeWidget = Probe<VkWidget>;
using ProbeLayer = Probe<VkUILayer>;

struct Routing : uitest::StackScene {
    Log log;
    ProbeLayer* layer(const std::string& name, bool claims) {
        ProbeLayer* l = ProbeLayer::make(name, claims, log);
        stack()->pushLayer(l);
        return l;
    }
    ProbeWidget* child(VkWidget* parent, const std::string& name, bool claims, int z) {
        ProbeWidget* w = ProbeWidget::make(name, claims, log);
        parent->addChildWidget(w, z);
        return w;
    }
    void tap(int id, Vec2 p) {
        touches().touchBegan(id, p);
        touches().touchEnded(id, p);
    }
};

struct Case {
    const char* name;
    std::function<void(Routing&)> run;
    Log expected;
    int fallthrough; // touches that went on to the handler below the stack
};

TEST(LayerStack, RoutesTouchesThroughLayersAndWidgets) {
    const std::vector<Case> cases = {
        {"empty stack claims nothing", [](Routing& r) { r.tap(0, Vec2(10, 10)); }, {}, 1},
        {"shield event swallows an unclaimed touch",
         [](Routing& r) {
             // This layer would claim, so its absence from the log shows that the shield stopped
             // the walk. The touch counts as taken although no one claimed it, and the top layer,
             // which did not claim, gets no end.
             r.layer("below", true);
             r.layer("top", false);
             r.tap(0, Vec2(10, 10));
         },
         {"top.began"},
         0},
        {"shield event cleared passes the touch down",
         [](Routing& r) {
             r.layer("below", true);
             r.layer("top", false)->setIsShieldEvent(false);
             r.tap(0, Vec2(10, 10));
         },
         {"top.began", "below.began", "below.ended@10,10"},
         0},
        {"no layer claims or shields",
         [](Routing& r) {
             r.layer("below", false)->setIsShieldEvent(false);
             r.layer("top", false)->setIsShieldEvent(false);
             r.tap(0, Vec2(10, 10));
         },
         {"top.began", "below.began"},
         1},
        {"shield update keeps a dead layer below it, which still takes touches",
         [](Routing& r) {
             // After the first frame the lower layer is dead but still present, because the top
             // one shields it from the sweep. Once the top one is dead too, the next frame removes
             // both, so touch 1 reaches the handler under the stack and leaves nothing in the log.
             r.layer("below", true)->setIsDead(true);
             ProbeLayer* top = r.layer("top", false);
             top->setIsShieldUpDate(true);
             top->setIsShieldEvent(false);
             r.frame();
             r.tap(0, Vec2(10, 10));
             top->setIsDead(true);
             r.frame();
             r.tap(1, Vec2(20, 20));
         },
         {"top.began", "below.began", "below.ended@10,10"},
         1},
        {"a dead layer without a shield above it is gone after one frame",
         [](Routing& r) {
             r.layer("below", true)->setIsDead(true);
             r.layer("top", false)->setIsShieldEvent(false);
             r.frame();
             r.tap(0, Vec2(10, 10));
         },
         {"top.began"},
         1},
        {"equal z: the widget added later is tried first",
         [](Routing& r) {
             // The second widget claims, so the first is not asked. The layer hears the end as
             // well, though its own began hook did not run.
             ProbeLayer* l = r.layer("layer", false);
             r.child(l, "first", true, 0);
             r.child(l, "second", true, 0);
             r.tap(0, Vec2(10, 10));
         },
         {"second.began", "second.ended@10,10", "layer.ended@10,10"},
         0},
        {"filing by z: higher z first, then the layer, then negative z",
         [](Routing& r) {
             // The order is z 5, then the two at z 2 with the later one first, then the layer
             // itself, then z -1. Nobody claims, but the layer's default shield keeps the touch.
             ProbeLayer* l = r.layer("layer", false);
             r.child(l, "back", false, -1);
             r.child(l, "front", false, 5);
             r.child(l, "middle", false, 2);
             r.child(l, "later middle", false, 2);
             r.tap(0, Vec2(10, 10));
         },
         {"front.began", "later middle.began", "middle.began", "layer.began", "back.began"},
         0},
        {"a new touch ends the held one at its own position",
         [](Routing& r) {
             // Touch 1 arrives while touch 0 is held, so the held widget gets an end at (300,
             // 400), where the new finger is, not at (12, 12); then the new touch begins. The
             // final cancel covers both touches and adds nothing to the log.
             ProbeLayer* l = r.layer("layer", false);
             r.child(l, "held", true, 0);
             r.touches().touchBegan(0, Vec2(10, 10));
             r.touches().touchMoved(0, Vec2(12, 12));
             r.touches().touchBegan(1, Vec2(300, 400));
             r.touches().touchesCancelled({0, 1}, {Vec2(), Vec2()});
         },
         {"held.began", "held.moved", "layer.moved", "held.ended@300,400", "held.began"},
         0},
        {"a hidden front child sends the children behind it after the layer's own hook",
         [](Routing& r) {
             // With the hidden child in front, the one at z 0 is asked after the layer; otherwise
             // it would come before it.
             ProbeLayer* l = r.layer("layer", false);
             r.child(l, "rear", true, 0);
             r.child(l, "hidden", true, 1)->setVisible(false);
             r.tap(0, Vec2(10, 10));
         },
         {"layer.began", "rear.began", "rear.ended@10,10", "layer.ended@10,10"},
         0},
        {"a disabled widget and its own hooks are skipped",
         [](Routing& r) {
             // The disabled layer's own hook is skipped, yet its child is still asked and the
             // shield still holds the touch.
             ProbeLayer* l = r.layer("layer", false);
             l->setIsEnable(false);
             r.child(l, "child", false, 0);
             r.tap(0, Vec2(10, 10));
         },
         {"child.began"},
         0},
    };
    for (const Case& c : cases) {
        Routing routing;
        c.run(routing);
        EXPECT_EQ(routing.log, c.expected) << c.name;
        EXPECT_EQ(routing.fallthrough.began, c.fallthrough) << c.name;
    }
}

TEST(LayerStack, PopLayerChangesNothingAndTheLastPushedIsOnTop) {
    Routing r;
    ProbeLayer* below = r.layer("below", false);
    ProbeLayer* top = r.layer("top", false);
    // popLayer() leaves both layers in place. The list runs from bottom to top, and the null push
    // below must be ignored.
    r.stack()->popLayer();
    r.frame();
    EXPECT_EQ(r.stack()->getLayers(), (std::vector<VkUILayer*>{below, top}));
    r.stack()->pushLayer(nullptr);
    EXPECT_EQ(r.stack()->getLayers().size(), 2u);
}

TEST(LayerStack, TakesTouchesOnlyWhileInTheScene) {
    Routing r;
    r.layer("layer", true);
    plat::RefPtr<VkUILayerManager> stack(r.stack());
    // Off the scene, the stack must not take the touch even though its layer would claim it.
    stack->removeFromParentAndCleanup(true);
    r.tap(0, Vec2(10, 10));
    EXPECT_TRUE(r.log.empty());
    EXPECT_EQ(r.fallthrough.began, 1);
}

TEST(LayerStack, SweepForgetsTheActiveLayerItRemoves) {
    Routing r;
    ProbeLayer* l = r.layer("layer", true);
    r.touches().touchBegan(0, Vec2(10, 10));
    ASSERT_EQ(r.stack()->getActiveLayer(), l);
    // The layer dies while it holds a touch. If the sweep left the active pointer set, it would
    // still name a removed layer when the touch ends.
    l->setIsDead(true);
    r.frame();
    EXPECT_EQ(r.stack()->getActiveLayer(), nullptr);
    EXPECT_TRUE(r.stack()->getLayers().empty());
    r.touches().touchEnded(0, Vec2(10, 10));
    EXPECT_EQ(r.log, (Log{"layer.began"}));
}

TEST(SuperObj, SetStateSkipsTheCurrentStateButSetStateDirectDoesNot) {
    struct Counting : SuperObj {
        void doSetState(int s) override { seen.push_back(s); }
        std::vector<int> seen;
    };
    plat::RefPtr<Counting> obj(plat::makeAutoreleased<Counting>());
    EXPECT_EQ(obj->getState(), -1);
    // The start state is -1, so this call and the second setState(3) are skipped; the first 3 and
    // the direct one are recorded.
    obj->setState(-1);
    obj->setState(3);
    obj->setState(3);
    obj->setStateDirect(3);
    EXPECT_EQ(obj->seen, (std::vector<int>{3, 3}));
    obj->moveXY(2, 3);
    obj->moveX(1);
    EXPECT_EQ(obj->getPosition(), Vec2(3, 3));
}

TEST(VkWidget, DeadChildrenLeaveTheWidgetListAfterAnUnpausedUpdate) {
    plat::RefPtr<VkWidget> parent(VkWidget::create());
    VkWidget* a = VkWidget::create();
    VkWidget* b = VkWidget::create();
    parent->addChildWidget(a, 0);
    parent->addChildWidget(b, 0);
    a->setIsDead(true);
    // While updates are paused the dead child stays listed. The next unpaused update drops it from
    // both the widget list and the node's children.
    parent->setIsPauseUpdate(true);
    parent->update(1.0f / 60);
    EXPECT_EQ(parent->getChildWidgets().size(), 2u);
    parent->setIsPauseUpdate(false);
    parent->update(1.0f / 60);
    ASSERT_EQ(parent->getChildWidgets().size(), 1u);
    EXPECT_EQ(parent->getChildWidgets()[0].get(), b);
    EXPECT_EQ(parent->getChildrenCount(), 1);
}

} // namespace
