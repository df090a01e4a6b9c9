#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class ActionManager;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;

enum class ResolutionPolicy {
    // The design size fills the frame; x and y scale independently.
    ExactFit,
};

// Owner of the running scene and of the per-frame loop.
//
// Sizes: the frame size is the window in pixels (the host sets it, as the
// platform's view would); the design resolution is the size in points the
// game lays out in (getWinSize, getVisibleSize). getWinSizeInPixels is the
// window size times the content scale factor.
//
// One frame, mainLoop(dt): the Clock advances by dt; the MainThreadQueue is
// drained; a scene given to replaceScene takes over; unless paused the
// scheduler runs (selectors and actions, dt times the time scale); the
// running scene is visited (children sorted); the AutoreleasePool is drained.
// While the animation is stopped only the Clock advances.
class Director {
public:
    static Director* getInstance();

    // --- sizes
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return m_frameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return m_designSize; }
    Size getWinSize() const { return m_designSize; }
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const { return m_designSize; }
    Point getVisibleOrigin() const { return Point(); }
    // Also sets ContentScale for the textures.
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return m_contentScaleFactor; }

    // Window pixels (y down, origin upper left) to design points in view
    // (still y down), and view points to the design space (y up).
    Point convertPixelsToView(float xPixels, float yPixels) const;
    Point convertToGL(const Point& locationInView) const;
    Point convertToUI(const Point& location) const;
    // Design point (y up) to the window pixel a platform would report.
    Point convertToWindowPixels(const Point& location) const;

    // --- frame loop
    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool display) { m_displayStats = display; }
    bool isDisplayStats() const { return m_displayStats; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    void mainLoop(double dt);
    // One frame of the animation interval.
    void mainLoop() { mainLoop(m_animationInterval); }
    // The dt of the current (or last) frame, before the time scale.
    float getDeltaTime() const { return m_deltaTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    // Pause stops the scheduler (selectors and actions); touches, keys and
    // MainThreadQueue tasks are still delivered.
    void pause() { m_paused = true; }
    void resume() { m_paused = false; }
    bool isPaused() const { return m_paused; }

    // --- scenes
    // With no scene running, the scene enters at once; otherwise the same as
    // replaceScene.
    void runWithScene(Scene* scene);
    // At the start of the next frame: the new scene becomes the running scene,
    // the old one exits, is cleaned up and released, then the new one enters.
    // A later call before that frame wins.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }
    Scene* getNextScene() const { return m_nextScene; }

    // Ends the game: at the next frame the running scene exits and goes and
    // the loop stops doing anything.
    void end() { m_endRequested = true; }
    bool isEnded() const { return m_ended; }

    // --- input injection
    // Window coordinates in PIXELS, y down, origin at the upper left corner,
    // as a platform reports them; converted through the frame size and the
    // design resolution. Ids tell fingers apart.
    void injectTouchBegin(int id, float xPixels, float yPixels);
    void injectTouchMove(int id, float xPixels, float yPixels);
    void injectTouchEnd(int id, float xPixels, float yPixels);
    void injectTouchCancel(int id);
    // One event carrying several fingers (a pinch's fingers going down,
    // moving or lifting together).
    struct TouchInput {
        int id;
        float xPixels;
        float yPixels;
    };
    void injectTouchesBegin(const std::vector<TouchInput>& touches);
    void injectTouchesMove(const std::vector<TouchInput>& touches);
    void injectTouchesEnd(const std::vector<TouchInput>& touches);
    // Begin and end at one point with the lowest id that is not down.
    void injectTap(float xPixels, float yPixels);
    // Tap at a design point (y up), e.g. a node's world position.
    void injectTapAt(const Point& location);
    void injectBackKey();
    void injectMenuKey();

    // --- parts
    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }

    // Back to the start state for the next test: the running and the pending
    // scene exit and go; the scheduler, actions, touch and key delegates and
    // notification observers are cleared; time scale 1, not paused,
    // animating; frame and design size 960x640, content scale 1, interval
    // 1/60; the AutoreleasePool is drained. The Clock and the MainThreadQueue
    // are left alone.
    void reset();

private:
    Director();
    ~Director();

    void setNextScene();
    void removeRunningScene();

    std::unique_ptr<Scheduler> m_scheduler;
    ActionManager* m_actionManager = nullptr;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;

    Scene* m_runningScene = nullptr;
    Scene* m_nextScene = nullptr;

    Size m_frameSize;
    Size m_designSize;
    float m_contentScaleFactor = 1.0f;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_paused = false;
    bool m_endRequested = false;
    bool m_ended = false;
    float m_deltaTime = 0.0f;
    uint64_t m_totalFrames = 0;
};

}  // namespace engine
