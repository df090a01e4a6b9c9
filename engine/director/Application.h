#pragma once

namespace engine {

// The game's application object derives from this; there is one per
// process. The host calls run() once the engine is set up, and the
// background and foreground hooks when the platform reports them.
class Application {
public:
    // The one application, or null before it is made.
    static Application* getInstance();

    virtual ~Application();

    // Calls applicationDidFinishLaunching; 0 when it succeeded, else 1.
    int run();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

protected:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

}  // namespace engine
