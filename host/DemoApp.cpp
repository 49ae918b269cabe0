/*
 * Runs the demo scene on a 480 x 857 design canvas at 60 frames a second, stopping the director's
 * animation when the app enters the background and starting it again on return.
 */
#include "DemoApp.h"

#include "plat/DemoScene.h"
#include "plat/Director.h"
#include "plat/Log.h"

bool DemoApp::applicationDidFinishLaunching() {
    plat::Director& director = plat::Director::getInstance();
    director.setDesignResolutionSize(480, 857);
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
