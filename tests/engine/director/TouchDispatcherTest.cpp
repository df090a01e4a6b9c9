/*
 * Sends synthetic touches through the Director and checks which delegates hear of them, in what
 * order and with which phase. Recorder stands alone as a delegate, while TouchLayer is registered
 * by its layer life cycle; both write to the fixture's log, so a comparison covers receivers and
 * order together. Targeted delegates are asked one touch at a time and claim it by returning true
 * from ccTouchBegan, whereas standard ones get a list of touches. The inject functions for single
 * phases take window pixels and tap takes a design point, which matters wherever exact positions
 * are checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/StandardTouchDelegate.h"
#include "engine/director/TargetedTouchDelegate.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineTestFixture.h"

namespace {

using engine::Director;
using engine::Point;
using engine::Rect;
using engine::Touch;
using engine::TouchDelegate;
using Log = std::vector<std::string>;

// A delegate of either kind that logs what it gets. It claims touches whose
// location is inside its claim area.
class Recorder : public TouchDelegate {
public:
    Recorder(std::string name, Log* log, Rect claimArea = Rect(0, 0, 960, 640))
        : name(std::move(name)), m_log(log), m_claimArea(claimArea) {}

    // Logs before deciding, so "began" in a log means asked, not claimed; a claim shows in the
    // phases that follow.
    bool ccTouchBegan(Touch* touch) override {
        note("began", touch);
        return m_claimArea.containsPoint(touch->getLocation());
    }
    void ccTouchMoved(Touch* touch) override { note("moved", touch); }
    void ccTouchEnded(Touch* touch) override { note("ended", touch); }
    void ccTouchCancelled(Touch* touch) override { note("cancelled", touch); }
    // The four list handlers log the first touch alone, so a list of two leaves one entry.
    void ccTouchesBegan(const std::vector<Touch*>& t) override { note("touches began", t.front()); }
    void ccTouchesMoved(const std::vector<Touch*>& t) override { note("touches moved", t.front()); }
    void ccTouchesEnded(const std::vector<Touch*>& t) override { note("touches ended", t.front()); }
    void ccTouchesCancelled(const std::vector<Touch*>& t) override { note("touches cancelled", t.front()); }

    std::string name;
    std::function<void(const std::string& phase)> hook;

private:
    void note(const std::string& phase, Touch* touch) {
        // Id 0 adds no suffix, which keeps the logs of single taps short; touch 1 shows as " #1".
        m_log->push_back(name + " " + phase + (touch->getID() ? " #" + std::to_string(touch->getID()) : ""));
        // Last, so that the hook may change registrations after this call is on record.
        if (hook) hook(phase);
    }
    Log* m_log;
    Rect m_claimArea;
};

// A layer that registers as a targeted delegate the way the game's dialogs
// and menus do, and logs its touches.
class TouchLayer : public engine::Layer {
public:
    static TouchLayer* create(std::string name, Log* log, int priority, Rect claimArea = Rect(0, 0, 960, 640)) {
        auto* layer = new TouchLayer(std::move(name), log, priority, claimArea);
        layer->init();
        // The layer is not in a scene yet, so this merely records the wish; registration follows
        // when the layer starts running.
        layer->setTouchEnabled(true);
        // Hands the creator's reference to the pool; from then on the parent has to keep the layer
        // alive.
        layer->autorelease();
        return layer;
    }
    void registerWithTouchDispatcher() override {
        // True asks for swallowing: a touch claimed here is not offered to delegates later in the
        // order.
        Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_priority, true);
    }
    bool ccTouchBegan(Touch* touch) override {
        m_log->push_back(m_name + " began");
        return m_claimArea.containsPoint(touch->getLocation());
    }
    void ccTouchEnded(Touch*) override {
        m_log->push_back(m_name + " ended");
        // Nothing touches the members after this, since the callback may remove the layer's whole
        // tree.
        if (onEnded) onEnded();
    }
    void ccTouchesBegan(const std::vector<Touch*>&) override { m_log->push_back(m_name + " touches began"); }

    std::function<void()> onEnded;

private:
    TouchLayer(std::string name, Log* log, int priority, Rect claimArea)
        : m_name(std::move(name)), m_log(log), m_priority(priority), m_claimArea(claimArea) {}
    std::string m_name;
    Log* m_log;
    int m_priority;
    Rect m_claimArea;
};

class TouchDispatcherTest : public testsupport::EngineTestFixture {
protected:
    engine::TouchDispatcher* dispatcher() { return Director::getInstance()->getTouchDispatcher(); }
    // Taps at a design point.
    void tap(float x, float y) { Director::getInstance()->injectTapAt(Point(x, y)); }

    Log log;
};

TEST_F(TouchDispatcherTest, SwallowingDialogHidesTheScreenButItsOwnMenuRegisteredAfterItGetsTaps) {
    engine::Scene* scene = runEmptyScene();
    engine::Layer* screen = engine::Layer::create();
    scene->addChild(screen);
    // The screen's own menu, a standard layer behind it, then a dialog at
    // -128 with its menu as a child: all at the same priority.
    screen->addChild(TouchLayer::create("screen menu", &log, -128, Rect(0, 0, 100, 100)));
    auto* background = TouchLayer::create("background", &log, 0);
    background->setTouchMode(engine::Layer::TouchMode::AllAtOnce);
    screen->addChild(background);
    auto* dialog = TouchLayer::create("dialog", &log, -128);
    dialog->addChild(TouchLayer::create("dialog menu", &log, -128, Rect(400, 300, 100, 50)));
    // Entering the running scene registers the dialog first and its menu after it, so at equal
    // priority the menu, being newer, is asked first.
    scene->addChild(dialog, 50000);

    tap(450, 320);  // on the dialog's button
    EXPECT_EQ(log, (Log{"dialog menu began", "dialog menu ended"}));
    log.clear();
    tap(50, 50);  // on the screen's menu, under the dialog
    // (50, 50) lies outside the dialog menu's area, so that menu declines and the dialog claims
    // the touch; the screen menu beneath is not asked, although the point is inside its area.
    EXPECT_EQ(log, (Log{"dialog menu began", "dialog began", "dialog ended"}));
    log.clear();

    // The dialog's button closes it while its touch is being delivered.
    TouchLayer* dialogMenu = static_cast<TouchLayer*>(dialog->getChildren().front());
    // Removal happens inside the delivery of the ended phase, which has to finish without calling
    // a layer that has gone.
    dialogMenu->onEnded = [dialog] { dialog->removeFromParent(); };
    runFrames(1);  // the pool lets go: the scene alone holds the layers
    tap(450, 320);
    EXPECT_EQ(scene->getChildrenCount(), 1u);  // the dialog is gone
    EXPECT_EQ(log, (Log{"dialog menu began", "dialog menu ended"}));
    runFrames(1);
    log.clear();
    tap(50, 50);
    // With the dialog gone the same tap gets through, and the screen menu claims and swallows it.
    EXPECT_EQ(log, (Log{"screen menu began", "screen menu ended"}));
}

struct OrderCase {
    const char* name;
    // Registration order: name, targeted, priority.
    std::vector<std::tuple<std::string, bool, int>> delegates;
    Log expected;  // who is asked at touch began
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class TouchOrder : public TouchDispatcherTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(TouchOrder, AsksTargetedFirstThenByPriorityThenNewestFirst) {
    const OrderCase& c = GetParam();
    // Held by pointer so that the addresses given to the dispatcher stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<Recorder>> recorders;
    // Lies outside the screen, so the targeted recorders all decline and the asking goes on down
    // the whole order.
    const Rect claimsNothing(-10, -10, 1, 1);
    for (const auto& [name, targeted, priority] : c.delegates) {
        recorders.push_back(std::make_unique<Recorder>(name, &log, claimsNothing));
        if (targeted) {
            dispatcher()->addTargetedDelegate(recorders.back().get(), priority, true);
        } else {
            dispatcher()->addStandardDelegate(recorders.back().get(), priority);
        }
    }
    Director::getInstance()->injectTouchBegin(0, 10, 10);
    EXPECT_EQ(log, c.expected) << c.name;
    // Comes after the comparison because standard delegates log the cancel as well; it also leaves
    // touch 0 no longer down.
    Director::getInstance()->injectTouchCancel(0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TouchOrder,
                         ::testing::Values(OrderCase{"by priority",
                                                     {{"b", true, 5}, {"a", true, -5}, {"c", true, 10}},
                                                     {"a began", "b began", "c began"}},
                                           OrderCase{"newest first at equal priority",
                                                     {{"old", true, -128}, {"mid", true, -128}, {"new", true, -128}},
                                                     {"new began", "mid began", "old began"}},
                                           OrderCase{"targeted before standard",
                                                     {{"std", false, -500}, {"tgt", true, 100}, {"std2", false, -500}},
                                                     {"tgt began", "std2 touches began", "std touches began"}}),
                         [](const ::testing::TestParamInfo<OrderCase>& info) {
                             std::string name = info.param.name;
                             for (char& ch : name) {
                                 if (ch == ' ') ch = '_';
                             }
                             return name;
                         });

TEST_F(TouchDispatcherTest, MovesAndEndsGoOnlyToTheClaimerAmongTargetedDelegates) {
    Recorder left("left", &log, Rect(0, 0, 480, 640));
    Recorder right("right", &log, Rect(480, 0, 480, 640));
    Recorder all("all", &log);
    // Without swallowing, a claim does not stop the asking: left claims touch 1, yet right and all
    // hear of its start too.
    dispatcher()->addTargetedDelegate(&left, 0, false);
    dispatcher()->addTargetedDelegate(&right, 1, false);
    dispatcher()->addStandardDelegate(&all, 0);
    Director* director = Director::getInstance();

    director->injectTouchBegin(1, 100, 100);  // left half
    director->injectTouchBegin(2, 800, 100);  // right half
    // From here on touch 1 belongs to left and touch 2 to right; all, being standard, gets the
    // phases of both.
    director->injectTouchMove(1, 110, 100);
    director->injectTouchEnd(2, 800, 100);
    director->injectTouchCancel(1);
    EXPECT_EQ(log, (Log{"left began #1", "right began #1", "all touches began #1", "left began #2", "right began #2",
                        "all touches began #2", "left moved #1", "all touches moved #1", "right ended #2",
                        "all touches ended #2", "left cancelled #1", "all touches cancelled #1"}));
}

TEST_F(TouchDispatcherTest, SwallowedTouchReachesNobodyElse) {
    Recorder first("first", &log);
    Recorder second("second", &log);
    Recorder all("all", &log);
    dispatcher()->addTargetedDelegate(&first, 0, true);
    dispatcher()->addTargetedDelegate(&second, 1, true);
    dispatcher()->addStandardDelegate(&all, 0);
    tap(10, 10);
    // second is not even asked, and all gets neither the start nor the end of the touch.
    EXPECT_EQ(log, (Log{"first began", "first ended"}));
}

TEST_F(TouchDispatcherTest, AnEventOfTwoTouchesReachesStandardDelegatesAsOneList) {
    // Counts the touches of each list a standard delegate gets.
    struct Lists : TouchDelegate {
        void ccTouchesBegan(const std::vector<Touch*>& t) override { sizes.push_back(t.size()); }
        void ccTouchesMoved(const std::vector<Touch*>& t) override { sizes.push_back(t.size()); }
        void ccTouchesEnded(const std::vector<Touch*>& t) override { sizes.push_back(t.size()); }
        std::vector<size_t> sizes;
    } lists;
    Recorder left("left", &log, Rect(0, 0, 480, 640));
    dispatcher()->addTargetedDelegate(&left, 0, true);
    dispatcher()->addStandardDelegate(&lists, 0);
    Director* director = Director::getInstance();
    // a and b fall right of left's edge at x = 480 and c falls inside; they are converted because
    // the inject calls take pixels.
    const Point a = director->convertToWindowPixels(Point(600, 300));
    const Point b = director->convertToWindowPixels(Point(700, 300));
    const Point c = director->convertToWindowPixels(Point(100, 300));
    director->injectTouchesBegin({{1, a.x, a.y}, {2, b.x, b.y}});
    // Touch 2 is listed twice and 7 was never begun, so the list delivered has two touches, not
    // four.
    director->injectTouchesMove({{1, a.x, a.y}, {2, b.x, b.y}, {2, b.x, b.y}, {7, c.x, c.y}});
    // The left half swallows the touch it claims; the other goes on alone.
    director->injectTouchesBegin({{3, c.x, c.y}, {4, a.x, a.y}});
    // left claimed touch 3, so its end goes there and the other three reach lists together. The
    // sizes are thus 2, 2, 1 and 3.
    director->injectTouchesEnd({{1, a.x, a.y}, {2, b.x, b.y}, {3, c.x, c.y}, {4, a.x, a.y}});
    EXPECT_EQ(lists.sizes, (std::vector<size_t>{2, 2, 1, 3}));
    EXPECT_EQ(log, (Log{"left began #1", "left began #2", "left began #3", "left began #4", "left ended #3"}));
    EXPECT_FALSE(dispatcher()->isTouchDown(1));
    EXPECT_FALSE(dispatcher()->isTouchDown(3));
}

TEST_F(TouchDispatcherTest, ChangesDuringADispatchWaitForItsEnd) {
    Recorder first("first", &log, Rect(-10, -10, 1, 1));
    Recorder later("later", &log);
    Recorder added("added", &log);
    dispatcher()->addTargetedDelegate(&first, 0, true);
    dispatcher()->addTargetedDelegate(&later, 1, true);
    first.hook = [&](const std::string& phase) {
        // Guards against adding the same delegate twice should first be asked again.
        if (phase != "began" || dispatcher()->isRegistered(&added)) return;
        dispatcher()->addTargetedDelegate(&added, -100, true);  // would come first
        dispatcher()->removeDelegate(&later);                   // not yet asked
    };
    tap(10, 10);
    // The removal takes hold at once, as later is not asked, while added has to wait for the next
    // touch despite its earlier priority. No one claimed the touch, so no end is logged.
    EXPECT_EQ(log, (Log{"first began"}));
    log.clear();
    tap(10, 10);
    EXPECT_EQ(log, (Log{"added began", "added ended"}));
}

TEST_F(TouchDispatcherTest, DelegateDestroyedMidDispatchIsNotCalledAgain) {
    auto* doomed = new Recorder("doomed", &log);
    Recorder killer("killer", &log);
    killer.hook = [&](const std::string& phase) {
        if (phase == "touches began") {
            delete doomed;  // leaves the dispatcher on its way out
            doomed = nullptr;
        }
    };
    // Priority 1 puts doomed behind killer, so it is still waiting for its turn when killer
    // deletes it.
    dispatcher()->addStandardDelegate(doomed, 1);
    dispatcher()->addStandardDelegate(&killer, 0);
    tap(10, 10);
    EXPECT_EQ(log, (Log{"killer touches began", "killer touches ended"}));
    EXPECT_TRUE(dispatcher()->isRegistered(&killer));
}

TEST_F(TouchDispatcherTest, WindowPixelsConvertThroughFrameAndDesignSize) {
    Director* director = Director::getInstance();
    // Half the 960 by 640 design size, so one window pixel covers two design units in both
    // directions.
    director->setFrameSize(engine::Size(480, 320));
    Point location, previous, view;
    struct Grab : TouchDelegate {
        // A local class cannot use the test's own local variables, so it gets pointers to them.
        Point* location;
        Point* previous;
        Point* view;
        bool ccTouchBegan(Touch* t) override {
            *location = t->getLocation();
            *view = t->getLocationInView();
            return true;
        }
        void ccTouchMoved(Touch* t) override {
            *location = t->getLocation();
            *previous = t->getPreviousLocation();
        }
    } grab;
    grab.location = &location;
    grab.previous = &previous;
    grab.view = &view;
    dispatcher()->addTargetedDelegate(&grab, 0, true);

    director->injectTouchBegin(0, 240, 80);
    // Pixel (240, 80) doubles to (480, 160), the view location counted from the top; the location
    // counts from the bottom, so its y is 640 - 160 = 480.
    EXPECT_EQ(location, Point(480, 480));
    EXPECT_EQ(view, Point(480, 160));
    director->injectTouchMove(0, 250, 90);
    // Holds where the touch was before the move; the new pixel (250, 90) doubles to (500, 180),
    // and 640 - 180 gives 460.
    EXPECT_EQ(previous, Point(480, 480));
    EXPECT_EQ(location, Point(500, 460));
    director->injectTouchEnd(0, 250, 90);

    EXPECT_EQ(director->convertToWindowPixels(Point(480, 480)), Point(240, 80));
    director->injectTapAt(Point(100, 600));
    EXPECT_TRUE(location.fuzzyEquals(Point(100, 600), 1e-3f));
}

TEST_F(TouchDispatcherTest, RepeatedBeginAndUnknownIdsAreIgnored) {
    Recorder r("r", &log);
    dispatcher()->addTargetedDelegate(&r, 0, true);
    Director* director = Director::getInstance();
    // No touch 3 is down yet, so neither call leaves an entry.
    director->injectTouchMove(3, 10, 10);
    director->injectTouchEnd(3, 10, 10);
    director->injectTouchBegin(3, 10, 10);
    // Touch 3 is already down; a second start would add another "r began #3" to the log.
    director->injectTouchBegin(3, 20, 20);
    EXPECT_TRUE(dispatcher()->isTouchDown(3));
    director->injectTouchEnd(3, 10, 10);
    EXPECT_FALSE(dispatcher()->isTouchDown(3));
    EXPECT_EQ(log, (Log{"r began #3", "r ended #3"}));
}

TEST_F(TouchDispatcherTest, LayersRegisterWhileRunningAndFollowTheirSettings) {
    engine::Scene* scene = runEmptyScene();
    engine::Layer* layer = engine::Layer::create();
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
    scene->addChild(layer);
    EXPECT_TRUE(dispatcher()->isRegistered(layer));

    layer->setTouchEnabled(false);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
    layer->setTouchEnabled(true);

    // Priority and mode changes re-register: the layer now comes before a
    // targeted delegate at priority 0.
    Recorder other("other", &log, Rect(-10, -10, 1, 1));
    dispatcher()->addTargetedDelegate(&other, 0, true);
    auto* logging = TouchLayer::create("layer", &log, 0);
    scene->addChild(logging);  // targeted at 0, newer than other
    tap(1, 1);
    EXPECT_EQ(log.front(), "layer began");
    log.clear();
    // Moves the layer behind other at priority 0; other is asked first and declines, and the layer
    // claims the tap.
    dispatcher()->setPriority(5, logging);
    tap(1, 1);
    EXPECT_EQ(log, (Log{"other began", "layer began", "layer ended"}));

    layer->removeFromParent();
    EXPECT_FALSE(dispatcher()->isRegistered(layer));
}

TEST_F(TouchDispatcherTest, LayerTouchModeChoosesTheKindOfDelegate) {
    // Default registration: standard for all-at-once, swallowing targeted for one-by-one.
    class ModeLayer : public engine::Layer {
    public:
        Log* log = nullptr;
        bool ccTouchBegan(Touch*) override {
            log->push_back("targeted");
            return true;
        }
        void ccTouchesBegan(const std::vector<Touch*>&) override { log->push_back("standard"); }
    };
    engine::Scene* scene = runEmptyScene();
    auto* layer = new ModeLayer();
    layer->init();
    layer->autorelease();
    layer->log = &log;
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    Recorder behind("behind", &log);
    dispatcher()->addStandardDelegate(&behind, 10);
    // No mode was set so far, and the first tap arrives as a list; behind at priority 10 hears of
    // it too, as a standard delegate does not swallow.
    tap(5, 5);
    // Changing the mode of a running layer registers it anew, this time as a swallowing targeted
    // delegate, so behind misses the second tap entirely.
    layer->setTouchMode(engine::Layer::TouchMode::OneByOne);
    tap(5, 5);
    EXPECT_EQ(log, (Log{"standard", "behind touches began", "behind touches ended", "targeted"}));
}

}  // namespace
