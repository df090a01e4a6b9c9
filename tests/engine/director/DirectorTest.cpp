/*
 * Pins down what the director does in a frame and in which order: scene changes, selectors and
 * actions, queued tasks, the pool drain and the clock. Tests put a scene on the director, run
 * frames with a fixed time step, then compare a log of scene events or the counters of a small
 * layer. Scene changes and end() are requests that take effect in the next frame, so the point at
 * which a test runs its frames is part of what it checks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/director/Director.h"
#include "engine/director/KeypadDispatcher.h"
#include "engine/director/NotificationCenter.h"
#include "engine/director/Scheduler.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/resources/ContentScale.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::Director;
using engine::Scene;
using Log = std::vector<std::string>;

// A scene that logs its life and what the director's running scene is at
// each step, as a screen registry clearing itself in a destructor would see it.
class TracedScene : public Scene {
public:
    // Returns an autoreleased scene: the caller owns nothing, and the scene dies at the next pool
    // drain unless something retains it.
    static TracedScene* create(const std::string& name, Log* log) {
        auto* scene = new TracedScene(name, log);
        scene->init();
        scene->autorelease();
        return scene;
    }
    // The director is asked for its running scene in the middle of this destructor, so it must
    // already have let go of this one. The expected logs show the successor or "none" here.
    ~TracedScene() override { m_log->push_back("~" + m_name + " sees " + runningName()); }
    void onEnter() override {
        // Logged before the base call, so the line comes ahead of anything that entering sets off.
        m_log->push_back("enter " + m_name + " sees " + runningName());
        Scene::onEnter();
    }
    void onExit() override {
        m_log->push_back("exit " + m_name + " sees " + runningName());
        Scene::onExit();
    }
    std::string getClassName() const override { return m_name; }

private:
    TracedScene(std::string name, Log* log) : m_name(std::move(name)), m_log(log) {}
    static std::string runningName() {
        Scene* running = Director::getInstance()->getRunningScene();
        return running ? running->getClassName() : "none";
    }
    std::string m_name;
    // Not owned. The destructor still writes to it, so the log must outlive the scene.
    Log* m_log;
};

// Counts the selector calls, touches and back keys that reach it, to show which kinds of event
// still flow while the director is paused or stopped.
class Counter : public engine::Layer {
public:
    static Counter* create() {
        auto* counter = new Counter();
        counter->init();
        counter->autorelease();
        return counter;
    }
    void tick(float) { ++ticks; }
    // Does nothing; it only gives the notification centre a selector to register.
    void heard(engine::Ref*) {}
    bool ccTouchBegan(engine::Touch*) override {
        ++touches;
        // True claims the touch.
        return true;
    }
    void keyBackClicked() override { ++backKeys; }
    int ticks = 0;
    int touches = 0;
    int backKeys = 0;
};

class Slide : public engine::ActionInterval {
public:
    static Slide* create(float duration) {
        auto* slide = new Slide();
        slide->initWithDuration(duration);
        slide->autorelease();
        return slide;
    }
    // Maps progress from 0 to 1 onto x from 0 to 100, so the position reads as the percentage
    // done.
    void update(float t) override { m_target->setPositionX(100.0f * t); }
};

// The game makes a node while the library loads; the director it reaches
// then must already have its sizes.
const engine::Size g_winSizeAtStaticInit = Director::getInstance()->getWinSize();

class DirectorTest : public testsupport::EngineTestFixture {
protected:
    Log log;
};

TEST_F(DirectorTest, ReplacedSceneLeavesAtTheNextFrameAfterTheNewOneIsSet) {
    Director* director = Director::getInstance();
    director->runWithScene(TracedScene::create("title", &log));
    // The first scene enters at once, without a frame, and is already the running scene when
    // onEnter is called.
    EXPECT_EQ(log, Log{"enter title sees title"});
    // This frame drains the pool's reference to title and leaves the director as its owner.
    // Otherwise title would outlive the switch and its destructor line would come after castle's
    // enter.
    runFrames(1);
    log.clear();

    director->replaceScene(TracedScene::create("castle", &log));
    // replaceScene only notes the next scene; the switch waits for the frame.
    EXPECT_EQ(director->getRunningScene()->getClassName(), "title");
    runFrames(1);
    EXPECT_EQ(log, (Log{"exit title sees castle", "~title sees castle", "enter castle sees castle"}));
}

TEST_F(DirectorTest, LastReplacementBeforeAFrameWins) {
    Director* director = Director::getInstance();
    director->runWithScene(TracedScene::create("a", &log));
    runFrames(1);
    director->replaceScene(TracedScene::create("b", &log));
    director->replaceScene(TracedScene::create("c", &log));
    runFrames(1);
    EXPECT_EQ(director->getRunningScene()->getClassName(), "c");
    // b never entered; it goes with the pool at the end of the frame.
    EXPECT_EQ(log, (Log{"enter a sees a", "exit a sees c", "~a sees c", "enter c sees c", "~b sees c"}));
}

TEST_F(DirectorTest, FrameAdvancesTheClockDrainsTheQueueAndThenThePool) {
    Director* director = Director::getInstance();
    Scene* scene = runEmptyScene();
    int deaths = 0;
    struct Mortal : engine::Ref {
        int* deaths;
        explicit Mortal(int* d) : deaths(d) {}
        ~Mortal() override { ++*deaths; }
    };
    bool queued = false;
    // One object is pooled by a queued task and one by a scheduled callback. Both can be dead
    // after a single frame only if the pool is drained after the queue and the scheduler.
    engine::MainThreadQueue::getInstance()->post([&] {
        queued = true;
        (new Mortal(&deaths))->autorelease();
    });
    scene->schedule([&](float) { (new Mortal(&deaths))->autorelease(); }, "spawn", 0.0f, 0);
    director->mainLoop(0.5);
    EXPECT_TRUE(queued);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(engine::AutoreleasePool::getInstance()->size(), 0u);
    EXPECT_DOUBLE_EQ(engine::Clock::now(), 0.5);
    EXPECT_EQ(director->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, PauseStopsSelectorsAndActionsButNotTouchesKeysOrQueuedTasks) {
    Director* director = Director::getInstance();
    Scene* scene = runEmptyScene();
    Counter* counter = Counter::create();
    counter->setTouchMode(engine::Layer::TouchMode::OneByOne);
    counter->setTouchEnabled(true);
    counter->setKeypadEnabled(true);
    scene->addChild(counter);
    counter->schedule(schedule_selector(Counter::tick));
    counter->runAction(Slide::create(1.0f));

    director->pause();
    int tasks = 0;
    engine::MainThreadQueue::getInstance()->post([&] { ++tasks; });
    runFrames(3, 0.25);
    director->injectTap(10, 10);
    director->injectBackKey();
    EXPECT_EQ(counter->ticks, 0);
    EXPECT_EQ(counter->getPositionX(), 0.0f);
    // The task ran once, in the first of the paused frames; the clock also covered all three, 3 x
    // 0.25 = 0.75.
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(counter->touches, 1);
    EXPECT_EQ(counter->backKeys, 1);
    EXPECT_DOUBLE_EQ(engine::Clock::now(), 0.75);

    director->resume();
    runFrames(2, 0.25);
    EXPECT_EQ(counter->ticks, 2);
    // Two frames give two ticks but only a quarter of the slide: the action's first step counts as
    // time 0, and the second brings it to 0.25 of 1 second.
    EXPECT_FLOAT_EQ(counter->getPositionX(), 25.0f);
}

TEST_F(DirectorTest, StoppedAnimationOnlyMovesTheClock) {
    Director* director = Director::getInstance();
    Scene* scene = runEmptyScene();
    Counter* counter = Counter::create();
    scene->addChild(counter);
    counter->schedule(schedule_selector(Counter::tick));
    // Stronger than pause: queued tasks are held back too.
    director->stopAnimation();
    int tasks = 0;
    engine::MainThreadQueue::getInstance()->post([&] { ++tasks; });
    runFrames(2, 0.5);
    EXPECT_EQ(counter->ticks, 0);
    EXPECT_EQ(tasks, 0);
    EXPECT_DOUBLE_EQ(engine::Clock::now(), 1.0);
    director->startAnimation();
    runFrames(1, 0.5);
    // One tick, not three: the frames missed while stopped are not made up. The queued task was
    // kept and runs now.
    EXPECT_EQ(counter->ticks, 1);
    EXPECT_EQ(tasks, 1);
}

TEST_F(DirectorTest, DirectorMadeDuringStaticInitialisationHasItsDefaultSizes) {
    EXPECT_EQ(g_winSizeAtStaticInit, engine::Size(960, 640));
}

TEST_F(DirectorTest, SizesFollowFrameDesignAndContentScale) {
    Director* director = Director::getInstance();
    director->setFrameSize(engine::Size(480, 320));
    director->setContentScaleFactor(0.5f);
    EXPECT_EQ(director->getWinSize(), engine::Size(960, 640));
    EXPECT_EQ(director->getVisibleSize(), engine::Size(960, 640));
    // Size in points times content scale: 960 x 0.5 and 640 x 0.5. The size in points stays as it
    // was.
    EXPECT_EQ(director->getWinSizeInPixels(), engine::Size(480, 320));
    EXPECT_EQ(engine::ContentScale::get(), 0.5f);
    // Exact fit scales x and y on their own.
    director->setFrameSize(engine::Size(1280, 720));
    // Pixel y runs down and GL y runs up, so the top right pixel (1280, 0) becomes (960, 640). The
    // factors differ per axis: 960/1280 is 0.75, 640/720 about 0.89.
    EXPECT_EQ(director->convertToGL(director->convertPixelsToView(1280, 0)), engine::Point(960, 640));
    EXPECT_EQ(director->convertToGL(director->convertPixelsToView(640, 360)), engine::Point(480, 320));
}

TEST_F(DirectorTest, ResetClearsEverythingTheLastTestLeft) {
    Director* director = Director::getInstance();
    director->runWithScene(TracedScene::create("left", &log));
    // No frame runs before the reset, so this scene is still waiting when it comes.
    director->replaceScene(TracedScene::create("pending", &log));
    Counter* byHand = Counter::create();
    byHand->retain();
    // Entered by hand with no parent, so its selector and action do not hang on any scene.
    // Removing the running scene would not stop them.
    byHand->onEnter();
    byHand->schedule(schedule_selector(Counter::tick));
    byHand->runAction(Slide::create(1.0f));
    engine::Layer* registered = engine::Layer::create();
    // Retained so that the pointer is still valid for the checks after the reset, which also
    // empties the pool.
    registered->retain();
    director->getTouchDispatcher()->addStandardDelegate(registered, 0);
    director->getKeypadDispatcher()->addDelegate(registered);
    engine::NotificationCenter::getInstance()->addObserver(registered, callfuncO_selector(Counter::heard), "x");
    director->injectTouchBegin(4, 10, 10);
    director->getScheduler()->setTimeScale(2.0f);
    director->pause();
    director->setFrameSize(engine::Size(480, 320));

    director->reset();
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getNextScene(), nullptr);
    // Both scenes see "none", so the running scene is cleared before left gets its onExit. The
    // pending scene never entered and therefore has no exit line.
    EXPECT_EQ(log, (Log{"enter left sees left", "exit left sees none", "~left sees none", "~pending sees none"}));
    EXPECT_FALSE(byHand->isScheduled(schedule_selector(Counter::tick)));
    EXPECT_EQ(byHand->numberOfRunningActions(), 0u);
    EXPECT_FALSE(director->getTouchDispatcher()->isRegistered(registered));
    EXPECT_FALSE(director->getTouchDispatcher()->isTouchDown(4));
    EXPECT_FALSE(director->getKeypadDispatcher()->isRegistered(registered));
    EXPECT_EQ(engine::NotificationCenter::getInstance()->observerCount(), 0u);
    EXPECT_EQ(director->getScheduler()->getTimeScale(), 1.0f);
    EXPECT_FALSE(director->isPaused());
    EXPECT_EQ(director->getFrameSize(), engine::Size(960, 640));

    // Actions work again after a reset: the action manager is ticked.
    Scene* scene = runEmptyScene();
    Counter* fresh = Counter::create();
    scene->addChild(fresh);
    fresh->runAction(Slide::create(0.5f));
    runFrames(2, 0.25);
    // Half of the 0.5 second slide, as the first of the two frames again only starts the action.
    EXPECT_FLOAT_EQ(fresh->getPositionX(), 50.0f);
    byHand->release();
    registered->release();
}

TEST_F(DirectorTest, EndRemovesTheSceneAtTheNextFrameAndStopsTheLoop) {
    Director* director = Director::getInstance();
    director->runWithScene(TracedScene::create("game", &log));
    // Only a request; the scene is taken down within the next frame.
    director->end();
    runFrames(1);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(log.back(), "~game sees none");
}

}  // namespace
