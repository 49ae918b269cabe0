#pragma once
// Helpers of the toolkit tests: small SPX pictures made from script text, and a running scene with a layer
// stack whose touches go through the platform's dispatcher.

#include "engine/spritex/SPXData.h"
#include "plat/Ref.h"
#include "plat/Scene.h"
#include "plat/TargetedTouchDelegate.h"
#include "plat/TouchDispatcher.h"

#include <string>

class VkSpriteX;
class VkUILayerManager;

namespace uitest {

// SPX data packed from script text; null (and a test failure) when the script is bad.
SPXData* spx(const std::string& script, const std::string& name);
// Frame 0: collision rectangle 0 at x -50..50, y -20..20 inside bounds x -80..80, y -40..40.
// Frame 1: bounds x -60..60, y -30..30 and no collision rectangle.
// Action 0 and action 1 show frame 0 (up and held looks), action 2 shows frame 1.
SPXData* buttonData();
VkSpriteX* buttonSprite();
// Ten actions, one per digit, registered with the resource manager under kDigits.
inline constexpr const char* kDigits = "uitest-digits";
void registerDigits();

// Answers every touch the layer stack lets through.
class Fallthrough : public plat::TargetedTouchDelegate {
public:
    bool onTouchBegan(plat::Touch*, plat::Event*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// A running scene holding a layer stack, with a lower-priority handler below it.
class StackScene {
public:
    StackScene();
    ~StackScene();
    StackScene(const StackScene&) = delete;
    StackScene& operator=(const StackScene&) = delete;

    VkUILayerManager* stack() const { return stack_.get(); }
    static plat::TouchDispatcher& touches();
    // One frame of the director (timers, the stack's dead-layer sweep).
    static void frame();

    Fallthrough fallthrough;

private:
    plat::RefPtr<plat::Scene> scene_;
    plat::RefPtr<VkUILayerManager> stack_;
};

} // namespace uitest
