#pragma once
// Helpers of the HUD and menu tests: the built content loaded once through the start-up scripts, a save
// folder of the process's own, and a running scene with a layer stack that the director steps frame by frame.

#include "plat/Ref.h"
#include "plat/Scene.h"
#include "plat/TargetedTouchDelegate.h"
#include "plat/Types.h"

class VkUILayerManager;

namespace menutest {

inline constexpr float kFrame = 1.0f / 60;

// Loads the built content (recording backend unless a backend is installed) and points the event store at a
// scratch folder; later calls do nothing.
void loadContent();

// A running scene holding a layer stack at z 9999.
class TestScene {
public:
    TestScene();
    ~TestScene();
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;

    plat::Scene* scene() const { return scene_.get(); }
    VkUILayerManager* stack() const { return stack_.get(); }
    // One frame of the director: input, timers and per-frame updates, actions, drawing.
    static void frame();
    static void frames(int n);
    static void touch(const plat::Vec2& point);

private:
    plat::RefPtr<plat::Scene> scene_;
    plat::RefPtr<VkUILayerManager> stack_;
};

// A touch handler standing for whatever lies under a layer: it counts the touches that reach it.
class Below : public plat::TargetedTouchDelegate {
public:
    bool onTouchBegan(plat::Touch*, plat::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

} // namespace menutest
