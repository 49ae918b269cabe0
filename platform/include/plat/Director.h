#pragma once
// The director: the running scene, replacement at the start of the next frame, the frame interval,
// the 480 x 857 canvas stretched to fill the window, and the frame loop's order of work.

#include "plat/Ref.h"
#include "plat/Types.h"

namespace plat {

class Scene;
class Scheduler;
class ActionManager;
class TouchDispatcher;
class Renderer;

class Director {
public:
    static Director& getInstance();

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame: the old scene leaves and is cleaned up, the new one
    // enters.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool on) { displayStats_ = on; }

    // The design canvas (480 x 857 unless told otherwise) and the window's pixel size it is stretched onto.
    void setDesignResolutionSize(float width, float height) { canvas_ = Size(width, height); }
    const Size& getWinSize() const { return canvas_; }
    const Size& getVisibleSize() const { return canvas_; }
    void setFrameSize(int widthPixels, int heightPixels);
    const Size& getFrameSize() const { return frameSize_; }
    // Window pixels (origin top left, y down) to canvas units (origin bottom left, y up).
    Vec2 convertToCanvas(float windowX, float windowY) const;

    // One frame: pending scene change, scheduler (updates, timers, actions), draw, autorelease drain.
    // Does nothing but drain while the animation is stopped.
    void mainLoop(float dt);
    // One step of the game without drawing: the pending scene change, the scheduler, the actions and the
    // pool drain, as mainLoop does them; the frame count does not move. A host catching up with a late
    // frame runs several of these and then one mainLoop.
    void advance(float dt);
    // Draws the running scene into the renderer; mainLoop calls it.
    void drawScene();
    unsigned getTotalFrames() const { return totalFrames_; }

    // Ends the running scene (leave and clean up) and empties the caches that hold nodes; for exit and tests.
    void end();

    Scheduler& getScheduler();
    ActionManager& getActionManager();
    TouchDispatcher& getTouchDispatcher();
    Renderer& getRenderer();

private:
    Director() = default;
    void setNextScene();
    // The logic of one frame: the pending scene change, the scheduler, the actions.
    void step(float dt);

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    double animationInterval_ = 1.0 / 60.0;
    bool animating_ = true;
    bool displayStats_ = false;
    Size canvas_{kCanvasWidth, kCanvasHeight};
    Size frameSize_{kCanvasWidth, kCanvasHeight};
    unsigned totalFrames_ = 0;
};

} // namespace plat
