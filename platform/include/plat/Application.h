#pragma once
// The application object the host drives: launch finished, entered background, will enter foreground.

namespace plat {

class Application {
public:
    Application();
    virtual ~Application();
    static Application* getInstance();

    // Called once the GL surface exists; false reports a failed launch.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace plat
