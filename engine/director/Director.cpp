/*
 * Drives the game one frame at a time and holds the state that frames share: the running scene, a
 * pending scene, the sizes and the pause and end flags. Replacing a scene and end() only leave a
 * request, which mainLoop carries out between draining the task queue and running the scheduler,
 * so a scene is not dropped while its own timers are being called. Touch input is turned from
 * pixels into view points and then flipped to y up before the touch dispatcher gets it. Each scene
 * pointer owns one reference, dropped when the scene leaves.
 */
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/KeypadDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/resources/ContentScale.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// Plain constants: a node made during static initialisation may create the
// director before this file's dynamic initialisers have run.
constexpr float kDefaultWidth = 960.0f;
constexpr float kDefaultHeight = 640.0f;

Size defaultSize() { return Size(kDefaultWidth, kDefaultHeight); }

}  // namespace

Director* Director::getInstance() {
    // Never destroyed: nodes and delegates left at exit still reach it.
    static Director* director = new Director();
    return director;
}

// The action manager is reference counted, so a raw pointer keeps the reference from new until the
// destructor releases it.
Director::Director()
    : m_scheduler(std::make_unique<Scheduler>()),
      m_actionManager(new ActionManager()),
      m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_keypadDispatcher(std::make_unique<KeypadDispatcher>()),
      m_frameSize(defaultSize()),
      m_designSize(defaultSize()) {
    // Actions advance through this update, so a pause that skips the scheduler stops them too.
    m_scheduler->scheduleUpdateForTarget(m_actionManager, schedule_selector(ActionManager::update),
                                         Scheduler::kPrioritySystem, false);
}

Director::~Director() { m_actionManager->release(); }

// --- sizes

void Director::setFrameSize(const Size& pixels) {
    // Both sizes become divisors in the conversions below, so zero or less is refused here and in
    // setDesignResolutionSize.
    if (pixels.width <= 0.0f || pixels.height <= 0.0f) {
        log("Director: frame size %.0fx%.0f refused", pixels.width, pixels.height);
        return;
    }
    m_frameSize = pixels;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy /*policy*/) {
    if (width <= 0.0f || height <= 0.0f) {
        log("Director: design resolution %.0fx%.0f refused", width, height);
        return;
    }
    m_designSize = Size(width, height);
}

// Based on the design size, not the window: 960x640 at scale 2 gives 1920x1280.
Size Director::getWinSizeInPixels() const { return m_designSize * m_contentScaleFactor; }

void Director::setContentScaleFactor(float scale) {
    if (scale <= 0.0f) return;
    m_contentScaleFactor = scale;
    ContentScale::set(scale);
}

// With a 1920x1280 frame and a 960x640 design, pixel (480, 320) becomes view point (240, 160),
// which convertToGL turns into (240, 480).
Point Director::convertPixelsToView(float xPixels, float yPixels) const {
    return Point(xPixels * m_designSize.width / m_frameSize.width, yPixels * m_designSize.height / m_frameSize.height);
}

Point Director::convertToGL(const Point& locationInView) const {
    return Point(locationInView.x, m_designSize.height - locationInView.y);
}

Point Director::convertToUI(const Point& location) const { return Point(location.x, m_designSize.height - location.y); }

Point Director::convertToWindowPixels(const Point& location) const {
    const Point view = convertToUI(location);
    return Point(view.x * m_frameSize.width / m_designSize.width, view.y * m_frameSize.height / m_designSize.height);
}

// --- frame loop

void Director::mainLoop(double dt) {
    Clock::advance(dt);
    // The clock has already moved, but a stopped or ended director leaves tasks queued and counts
    // no frame.
    if (!m_animating || m_ended) return;

    m_deltaTime = static_cast<float>(dt);
    ++m_totalFrames;
    MainThreadQueue::getInstance()->drain();

    // Checked after the drain, so an end() called by a queued task takes effect in this frame; one
    // from a scheduler callback waits for the next.
    if (m_endRequested) {
        removeRunningScene();
        m_ended = true;
        AutoreleasePool::getInstance()->drain();
        return;
    }

    // A replacement asked for by a drained task is also picked up here, and the new scene enters
    // before this frame's update.
    if (m_nextScene) setNextScene();
    if (!m_paused) m_scheduler->update(m_deltaTime);
    if (m_runningScene) m_runningScene->visit();
    // Comes last so that autoreleased objects live through the whole frame, including the visit.
    AutoreleasePool::getInstance()->drain();
}

// --- scenes

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director: runWithScene without a scene");
        return;
    }
    if (m_runningScene) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    // Set before onEnter so the scene already finds itself as the running one.
    m_runningScene = scene;
    scene->onEnter();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene without a scene");
        return;
    }
    // The pending slot already holds its reference to this scene; retaining again would leak one.
    if (scene == m_nextScene) return;
    scene->retain();
    if (m_nextScene) m_nextScene->release();
    m_nextScene = scene;
}

void Director::setNextScene() {
    Scene* old = m_runningScene;
    m_runningScene = m_nextScene;
    // Emptied before the hooks below, so a replaceScene call made inside onExit or onEnter stays
    // pending for the next frame.
    m_nextScene = nullptr;
    if (old == m_runningScene) {
        // Replaced by itself: the director held it twice.
        old->release();
        return;
    }
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    m_runningScene->onEnter();
}

void Director::removeRunningScene() {
    if (Scene* next = m_nextScene) {
        m_nextScene = nullptr;
        next->release();
    }
    if (Scene* old = m_runningScene) {
        // Cleared before the hooks, so code in onExit or cleanup sees no running scene.
        m_runningScene = nullptr;
        old->onExit();
        old->cleanup();
        old->release();
    }
}

// --- input injection

void Director::injectTouchBegin(int id, float xPixels, float yPixels) {
    const Point view = convertPixelsToView(xPixels, yPixels);
    m_touchDispatcher->touchBegan(id, view, convertToGL(view));
}

void Director::injectTouchMove(int id, float xPixels, float yPixels) {
    const Point view = convertPixelsToView(xPixels, yPixels);
    m_touchDispatcher->touchMoved(id, view, convertToGL(view));
}

void Director::injectTouchEnd(int id, float xPixels, float yPixels) {
    const Point view = convertPixelsToView(xPixels, yPixels);
    m_touchDispatcher->touchEnded(id, view, convertToGL(view));
}

void Director::injectTouchCancel(int id) { m_touchDispatcher->touchCancelled(id); }

namespace {

std::vector<TouchDispatcher::TouchPoint> touchPoints(const Director& director,
                                                     const std::vector<Director::TouchInput>& touches) {
    std::vector<TouchDispatcher::TouchPoint> points;
    for (const Director::TouchInput& touch : touches) {
        const Point view = director.convertPixelsToView(touch.xPixels, touch.yPixels);
        points.push_back({touch.id, view, director.convertToGL(view)});
    }
    return points;
}

}  // namespace

void Director::injectTouchesBegin(const std::vector<TouchInput>& touches) {
    m_touchDispatcher->touchesBegan(touchPoints(*this, touches));
}

void Director::injectTouchesMove(const std::vector<TouchInput>& touches) {
    m_touchDispatcher->touchesMoved(touchPoints(*this, touches));
}

void Director::injectTouchesEnd(const std::vector<TouchInput>& touches) {
    m_touchDispatcher->touchesEnded(touchPoints(*this, touches));
}

void Director::injectTap(float xPixels, float yPixels) {
    // Ids already down are skipped so a held finger is not disturbed: with 0 and 1 down, the tap
    // uses 2.
    int id = 0;
    while (m_touchDispatcher->isTouchDown(id)) ++id;
    injectTouchBegin(id, xPixels, yPixels);
    injectTouchEnd(id, xPixels, yPixels);
}

void Director::injectTapAt(const Point& location) {
    // Goes out to pixels and back through injectTap, so the tap passes the same conversions as a
    // platform touch.
    const Point pixels = convertToWindowPixels(location);
    injectTap(pixels.x, pixels.y);
}

void Director::injectBackKey() { m_keypadDispatcher->dispatchBackClicked(); }

void Director::injectMenuKey() { m_keypadDispatcher->dispatchMenuClicked(); }

// --- tests

void Director::reset() {
    removeRunningScene();
    // Objects the scene or the test left in the pool go now, while their
    // timers and delegates can still unregister normally.
    AutoreleasePool::getInstance()->drain();

    m_touchDispatcher->removeAllDelegates();
    m_touchDispatcher->cancelAllTouches();
    m_touchDispatcher->setDispatchEvents(true);
    m_keypadDispatcher->removeAllDelegates();
    NotificationCenter::getInstance()->removeAll();
    m_actionManager->removeAllActions();
    m_scheduler->unscheduleAll();
    // The constructor's registration has to be renewed, or actions would stop advancing after a
    // reset.
    m_scheduler->scheduleUpdateForTarget(m_actionManager, schedule_selector(ActionManager::update),
                                         Scheduler::kPrioritySystem, false);

    m_frameSize = defaultSize();
    m_designSize = defaultSize();
    // The setter also puts ContentScale back, which a plain assignment would miss.
    setContentScaleFactor(1.0f);
    m_animationInterval = 1.0 / 60.0;
    m_displayStats = false;
    m_animating = true;
    m_paused = false;
    // Both end flags go, or a director that had ended would run no further frame.
    m_endRequested = false;
    m_ended = false;
    m_deltaTime = 0.0f;
    m_totalFrames = 0;
}

}  // namespace engine
