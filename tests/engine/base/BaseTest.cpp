/*
 * Checks the engine's base services one at a time: reference counting and the autorelease pool,
 * geometry, virtual time, random numbers, the main thread queue, file lookup and logging. Lifetime
 * tests count destructor runs in an int outside the object, then drain the pool or release by hand
 * and compare. The pool, clock, queue and file lookup are shared by the whole process, so what one
 * test leaves in them is visible to the next.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/FileUtils.h"
#include "engine/base/Geometry.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "tests/support/LogCapture.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <thread>

namespace {

// Reports its own death through a counter owned by the test, since a destroyed object cannot be
// asked. The counter must outlive the object.
class Counted : public engine::Ref {
public:
    explicit Counted(int* deaths) : m_deaths(deaths) {}
    ~Counted() override { ++*m_deaths; }

private:
    int* m_deaths;
};

TEST(RefTest, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    int deaths = 0;
    auto* kept = new Counted(&deaths);
    kept->autorelease();
    // The count is now 2: one reference from new, which autorelease handed to the pool, and this
    // one. The drain takes the pool's share and leaves 1.
    kept->retain();
    auto* dropped = new Counted(&deaths);
    dropped->autorelease();

    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, ObjectPooledWhileDrainingWaitsForNextDrain) {
    int deaths = 0;
    struct Repooler : engine::Ref {
        int* deaths;
        Counted* other;
        // Runs inside a drain, so it adds to the pool while the pool is being emptied.
        ~Repooler() override { other->autorelease(); }
    };
    auto* other = new Counted(&deaths);
    auto* r = new Repooler;
    r->deaths = &deaths;
    r->other = other;
    r->autorelease();
    // This drain destroys r, whose destructor pools other. That late arrival must wait, so deaths
    // is still 0 here.
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 0);
    engine::AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(deaths, 1);
}

TEST(RefPtrTest, HoldsAndReleases) {
    int deaths = 0;
    auto* object = new Counted(&deaths);
    {
        engine::RefPtr<Counted> a(object);
        engine::RefPtr<Counted> b = a;
        // One reference from new, one each from a and b. Clearing b gives 2, and the end of the
        // block drops a's.
        EXPECT_EQ(object->getReferenceCount(), 3u);
        b = nullptr;
        EXPECT_EQ(object->getReferenceCount(), 2u);
    }
    EXPECT_EQ(object->getReferenceCount(), 1u);
    object->release();
    EXPECT_EQ(deaths, 1);
}

TEST(GeometryTest, RectEdgesAndIntersection) {
    engine::Rect r(10, 10, 20, 20);
    EXPECT_TRUE(r.containsPoint({10, 10}));
    // The far edges belong to the rectangle: it spans 10 to 30 on both axes, so sharing just the
    // corner (30, 30) also counts as intersecting below.
    EXPECT_TRUE(r.containsPoint({30, 30}));
    EXPECT_FALSE(r.containsPoint({30.5f, 20}));
    EXPECT_TRUE(r.intersectsRect(engine::Rect(30, 30, 5, 5)));
    EXPECT_FALSE(r.intersectsRect(engine::Rect(31, 10, 5, 5)));
}

TEST(GeometryTest, TransformInvertsAndConcatenates) {
    // The last step added acts on the point first: (1, 0) is scaled to (2, 0), turned to (0, 2)
    // and moved to (5, 9).
    auto t = engine::AffineTransform::identity().translate(5, 7).rotate(engine::degreesToRadians(90)).scale(2, 2);
    engine::Point p = t.apply(engine::Point(1, 0));
    EXPECT_NEAR(p.x, 5.0f, 1e-4);
    EXPECT_NEAR(p.y, 9.0f, 1e-4);
    engine::Point back = t.invert().apply(p);
    EXPECT_NEAR(back.x, 1.0f, 1e-4);
    EXPECT_NEAR(back.y, 0.0f, 1e-4);
    auto move = engine::AffineTransform::identity().translate(1, 1);
    auto both = move.concat(engine::AffineTransform::identity().translate(2, 3));
    EXPECT_EQ(both.apply(engine::Point()), engine::Point(3, 4));
}

TEST(ClockTest, VirtualTimeMovesOnlyWhenAdvanced) {
    engine::Clock::reset(1000);
    EXPECT_EQ(engine::Clock::timeOfDayMillis(), 1000);
    engine::Clock::advance(1.0 / 60.0);
    // A frame of 1/60 s is 16.67 ms, and the fraction is cut off: 1016, not 1017.
    EXPECT_EQ(engine::Clock::timeOfDayMillis(), 1016);
    engine::Clock::advance(2.5);
    // The start value of 1000 ms shifts only the time of day; now() counts from the reset.
    EXPECT_NEAR(engine::Clock::now(), 2.5 + 1.0 / 60.0, 1e-6);
    engine::Clock::reset();
}

TEST(RandomTest, SeedRepeatsSequence) {
    engine::Random::seed(42);
    long a = engine::Random::next();
    long b = engine::Random::next();
    engine::Random::seed(42);
    EXPECT_EQ(engine::Random::next(), a);
    EXPECT_EQ(engine::Random::next(), b);
    EXPECT_GE(a, 0);
    EXPECT_LE(a, engine::Random::kMax);
}

TEST(MainThreadQueueTest, RunsPostedTasksInOrderOnDrain) {
    std::vector<int> order;
    std::thread worker([&] { engine::MainThreadQueue::getInstance()->post([&] { order.push_back(1); }); });
    // Joining first makes sure task 1 is queued before task 2, so the expected order is certain.
    worker.join();
    engine::MainThreadQueue::getInstance()->post([&] {
        order.push_back(2);
        // A task posted while the queue drains waits for the next drain, so a task that reposts
        // itself cannot keep one drain going forever.
        engine::MainThreadQueue::getInstance()->post([&] { order.push_back(3); });
    });
    EXPECT_TRUE(order.empty());
    engine::MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    engine::MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(FileUtilsTest, SearchPathsInOrderThenRoot) {
    auto* fu = engine::FileUtils::getInstance();
    const std::string root = AT_FIXTURES_DIR "/searchpaths";
    fu->setResourceRoot(root);
    fu->setSearchPaths({"hd", "sd"});
    EXPECT_EQ(fu->fullPathForFilename("both.txt"), root + "/hd/both.txt");
    EXPECT_EQ(fu->fullPathForFilename("sdonly.txt"), root + "/sd/sdonly.txt");
    EXPECT_EQ(fu->fullPathForFilename("rootonly.txt"), root + "/rootonly.txt");
    EXPECT_EQ(fu->fullPathForFilename("missing.txt"), "");
    EXPECT_FALSE(fu->isFileExist("missing.txt"));
    EXPECT_EQ(fu->getStringFromFile("sdonly.txt"), "sd\n");
    // The same name must now resolve to another folder, so a result found under the old paths may
    // not be reused.
    fu->setSearchPaths({"sd"});
    EXPECT_EQ(fu->fullPathForFilename("both.txt"), root + "/sd/both.txt");
    fu->setSearchPaths({});
}

TEST(LogTest, CaptureSeesFormattedLines) {
    testsupport::LogCapture capture;
    engine::log("err code: %d, %d in %s", 4, 438, "x");
    EXPECT_TRUE(capture.contains("err code: 4, 438 in x"));
}

}  // namespace

#include "engine/base/Integer.h"

namespace {

TEST(IntegerTest, CarriesItsValueUntilTheFrameEnds) {
    engine::Integer* value = engine::Integer::create(7655);
    EXPECT_EQ(value->getValue(), 7655);
    EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(value));
    // The pool held the reference from create, so value must not be used after this.
    engine::AutoreleasePool::getInstance()->drain();
}

}  // namespace
