#pragma once
// An application object that shows only the platform's demonstration scene, for the demo executable that
// exercises the platform and the host without the game.

#include "plat/Application.h"

class DemoApp : public plat::Application {
public:
    ~DemoApp() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
