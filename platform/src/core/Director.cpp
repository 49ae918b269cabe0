#include "plat/Director.h"

#include "plat/ActionManager.h"
#include "plat/Log.h"
#include "plat/Renderer.h"
#include "plat/Scene.h"
#include "plat/Scheduler.h"
#include "plat/Texture2D.h"
#include "plat/TouchDispatcher.h"

namespace plat {

namespace {
// Main-thread time a frame may spend uploading pictures that finished decoding.
constexpr double kUploadBudgetMs = 2.0;
} // namespace

// The director and the services it owns are never destroyed: nodes released at exit still reach them.
Director& Director::getInstance() {
    static Director* director = new Director();
    return *director;
}

Scheduler& Director::getScheduler() {
    static Scheduler* scheduler = new Scheduler();
    return *scheduler;
}

ActionManager& Director::getActionManager() {
    static ActionManager* manager = new ActionManager();
    return *manager;
}

TouchDispatcher& Director::getTouchDispatcher() {
    static TouchDispatcher* dispatcher = new TouchDispatcher();
    return *dispatcher;
}

Renderer& Director::getRenderer() {
    return Renderer::getInstance();
}

void Director::runWithScene(Scene* scene) {
    if (runningScene_) {
        log("Director::runWithScene ~~ a scene is already running; replacing it");
    }
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director::replaceScene ~~ no scene");
        return;
    }
    nextScene_ = scene;
}

void Director::setNextScene() {
    RefPtr<Scene> next = nextScene_;
    nextScene_.reset();
    if (RefPtr<Scene> old = runningScene_) {
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    next->onEnter();
}

void Director::setFrameSize(int widthPixels, int heightPixels) {
    if (widthPixels <= 0 || heightPixels <= 0) {
        log("Director::setFrameSize ~~ %d x %d is not a window size; kept %g x %g", widthPixels, heightPixels,
            frameSize_.width, frameSize_.height);
        return;
    }
    frameSize_ = Size(float(widthPixels), float(heightPixels));
}

Vec2 Director::convertToCanvas(float windowX, float windowY) const {
    // Exact fit: each axis is stretched on its own, and the window's y runs down.
    return Vec2(windowX * canvas_.width / frameSize_.width,
                (frameSize_.height - windowY) * canvas_.height / frameSize_.height);
}

void Director::mainLoop(float dt) {
    if (animating_) {
        step(dt);
        drawScene();
        ++totalFrames_;
        // Pictures decoded in the background go up a few a frame, so a screen rarely waits for one.
        Texture2D::uploadDecoded(kUploadBudgetMs);
    }
    AutoreleasePool::getInstance().drain();
}

void Director::advance(float dt) {
    if (animating_) step(dt);
    AutoreleasePool::getInstance().drain();
}

void Director::step(float dt) {
    if (nextScene_) setNextScene();
    getScheduler().update(dt);
    getActionManager().update(dt);
}

void Director::drawScene() {
    Renderer& renderer = getRenderer();
    renderer.beginFrame(int(canvas_.width), int(canvas_.height));
    if (runningScene_) runningScene_->visit(renderer, Affine::identity());
    renderer.endFrame();
}

void Director::end() {
    nextScene_.reset();
    if (RefPtr<Scene> old = runningScene_) {
        runningScene_.reset();
        old->onExit();
        old->cleanup();
    }
    getTouchDispatcher().removeAllDelegates();
    AutoreleasePool::getInstance().drain();
}

} // namespace plat
