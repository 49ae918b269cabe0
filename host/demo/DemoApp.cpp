/*
 * Fixes the canvas size and a 60-per-second animation interval at launch, then runs the
 * demonstration scene. Going to the background stops the director's animation and returning
 * restarts it; destruction ends the audio engine through which the scene's gem chimes.
 */
#include "DemoApp.h"
#include "DemoScene.h"

#include "plat/AudioEngine.h"
#include "plat/Director.h"
#include "plat/Log.h"

// The chime's audio device closes with the application, before the host shuts SDL down.
DemoApp::~DemoApp() {
    plat::AudioEngine::getInstance().end();
}

bool DemoApp::applicationDidFinishLaunching() {
    plat::Director& director = plat::Director::getInstance();
    director.setDesignResolutionSize(plat::kCanvasWidth, plat::kCanvasHeight);
    director.setAnimationInterval(1.0 / 60.0);
    director.runWithScene(plat::createDemoScene());
    return true;
}

void DemoApp::applicationDidEnterBackground() {
    plat::log("DemoApp: entered background");
    plat::Director::getInstance().stopAnimation();
}

void DemoApp::applicationWillEnterForeground() {
    plat::log("DemoApp: will enter foreground");
    plat::Director::getInstance().startAnimation();
}
