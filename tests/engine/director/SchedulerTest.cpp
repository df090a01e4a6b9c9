/*
 * Drives a Scheduler by hand with fixed dt values and checks on which frame calls arrive and with
 * what elapsed time. The probes hold a pointer to the test's frame counter and read it at the
 * moment of the call, so the test must set the counter before update runs. One parameterised test
 * covers interval, repeat, delay and time scale; the others cover changes made between frames or
 * from inside a call, function timers, priorities, pausing and clearing.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/Scheduler.h"

namespace {

using engine::Ref;
using engine::Scheduler;

// Records the frame and dt of every call.
class Probe : public Ref {
public:
    explicit Probe(const int* frame) : m_frame(frame) {}

    void tick(float dt) { calls.emplace_back(*m_frame, dt); }
    void other(float dt) { otherCalls.emplace_back(*m_frame, dt); }

    std::vector<std::pair<int, float>> calls;
    std::vector<std::pair<int, float>> otherCalls;

private:
    const int* m_frame;
};

struct TimerCase {
    const char* name;
    float interval;
    // Calls after the first: 2 gives three calls, 0 gives one, and kForever sets no limit.
    unsigned int repeat;
    // Takes the place of the first interval rather than adding to it: with delay 0.75, interval
    // 0.5 and dt 0.25 the calls come on frames 3 and 5.
    float delay;
    // Multiplies dt before it is counted: scale 2 turns 0.25 into 0.5, so an interval of 1 is
    // reached on frame 2.
    float timeScale;
    float dt;
    int frames;
    std::vector<std::pair<int, float>> expected;  // frame (1-based), dt given
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name instead of
// the raw bytes of the struct.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

class SchedulerTimerRules : public ::testing::TestWithParam<TimerCase> {};

TEST_P(SchedulerTimerRules, FiresOnExpectedFramesWithElapsedTime) {
    const TimerCase& c = GetParam();
    int frame = 0;
    Scheduler scheduler;
    scheduler.setTimeScale(c.timeScale);
    Probe probe(&frame);
    scheduler.scheduleSelector(schedule_selector(Probe::tick), &probe, c.interval, c.repeat, c.delay, false);
    // frame is the loop variable itself, so the probe sees 1 during the first update.
    for (frame = 1; frame <= c.frames; ++frame) scheduler.update(c.dt);
    EXPECT_EQ(probe.calls, c.expected) << c.name;
    // probe dies before scheduler, having been declared later, so an endless timer on it is taken
    // off first.
    scheduler.unscheduleAllForTarget(&probe);
}

constexpr unsigned int kForever = Scheduler::kRepeatForever;

// Values are powers of two so that sums are exact.
INSTANTIATE_TEST_SUITE_P(
    Cases, SchedulerTimerRules,
    ::testing::Values(
        TimerCase{"every frame", 0.0f, kForever, 0.0f, 1.0f, 0.25f, 3, {{1, 0.25f}, {2, 0.25f}, {3, 0.25f}}},
        // 0.375 + 0.375 + 0.375 >= 1: fires with 1.125; the 0.125 over is dropped,
        // so the next call is three frames later again, not two.
        TimerCase{"remainder dropped", 1.0f, kForever, 0.0f, 1.0f, 0.375f, 6, {{3, 1.125f}, {6, 1.125f}}},
        // A long frame gives one call, not one per interval covered.
        TimerCase{"once per frame", 0.5f, kForever, 0.0f, 1.0f, 2.0f, 2, {{1, 2.0f}, {2, 2.0f}}},
        TimerCase{"repeat 2 is three calls", 0.25f, 2, 0.0f, 1.0f, 0.25f, 6, {{1, 0.25f}, {2, 0.25f}, {3, 0.25f}}},
        TimerCase{"delay then interval", 0.5f, 1, 0.75f, 1.0f, 0.25f, 8, {{3, 0.75f}, {5, 0.5f}}},
        TimerCase{"once after delay", 0.0f, 0, 1.0f, 1.0f, 0.375f, 8, {{3, 1.125f}}},
        TimerCase{"time scale doubles dt", 1.0f, kForever, 0.0f, 2.0f, 0.25f, 4, {{2, 1.0f}, {4, 1.0f}}},
        TimerCase{"time scale shortens delay", 0.0f, 0, 1.0f, 2.0f, 0.25f, 4, {{2, 1.0f}}}),
    [](const ::testing::TestParamInfo<TimerCase>& info) {
        // Test names may hold letters, digits and underscores but no spaces, so "every frame"
        // becomes every_frame.
        std::string name = info.param.name;
        for (char& ch : name) {
            if (ch == ' ') ch = '_';
        }
        return name;
    });

TEST(SchedulerTest, ReschedulingKeepsElapsedTimeAndRepeat) {
    int frame = 0;
    Scheduler scheduler;
    Probe probe(&frame);
    scheduler.scheduleSelector(schedule_selector(Probe::tick), &probe, 1.0f, 1, 0.0f, false);
    for (frame = 1; frame <= 3; ++frame) scheduler.update(0.25f);  // elapsed 0.75
    // A shorter interval: the elapsed 0.75 still counts, so it fires at once.
    scheduler.scheduleSelector(schedule_selector(Probe::tick), &probe, 0.5f, 5, 2.0f, false);
    // Frame 4 brings the elapsed time to 1.0 and fires, and frame 6 fires with 0.5. Had the new
    // repeat of 5 been taken, frame 8 would have fired too; had the delay of 2.0 been taken, frame
    // 4 would have stayed silent.
    for (; frame <= 8; ++frame) scheduler.update(0.25f);
    // Repeat stays 1 (two calls), no new delay.
    const std::vector<std::pair<int, float>> expected{{4, 1.0f}, {6, 0.5f}};
    EXPECT_EQ(probe.calls, expected);
}

// A probe whose call changes the scheduler.
class Meddler : public Ref {
public:
    Meddler(Scheduler* scheduler, const int* frame) : m_scheduler(scheduler), m_frame(frame) {}

    void first(float) {
        log.push_back("first@" + std::to_string(*m_frame));
        if (action) action(this);
    }
    void second(float) { log.push_back("second@" + std::to_string(*m_frame)); }
    void third(float) { log.push_back("third@" + std::to_string(*m_frame)); }

    std::function<void(Meddler*)> action;
    std::vector<std::string> log;
    // Public so that an action can reach the scheduler through its self argument.
    Scheduler* m_scheduler;

private:
    const int* m_frame;
};

TEST(SchedulerTest, CallsMayUnscheduleThemselvesAndOthers) {
    int frame = 0;
    Scheduler scheduler;
    Meddler meddler(&scheduler, &frame);
    Meddler other(&scheduler, &frame);
    // The order of these three calls matters: first has to sit between second and third, so that
    // one has run and the other is still due when the action fires.
    scheduler.scheduleSelector(schedule_selector(Meddler::second), &other, 0.0f, false);
    scheduler.scheduleSelector(schedule_selector(Meddler::first), &meddler, 0.0f, false);
    scheduler.scheduleSelector(schedule_selector(Meddler::third), &other, 0.0f, false);
    meddler.action = [&](Meddler* self) {
        // Itself, one timer that already ran this frame and one still to come.
        self->m_scheduler->unscheduleSelector(schedule_selector(Meddler::first), self);
        self->m_scheduler->unscheduleSelector(schedule_selector(Meddler::second), &other);
        self->m_scheduler->unscheduleSelector(schedule_selector(Meddler::third), &other);
    };
    // The second frame shows that nothing is left to run.
    for (frame = 1; frame <= 2; ++frame) scheduler.update(0.25f);
    EXPECT_EQ(meddler.log, std::vector<std::string>{"first@1"});
    EXPECT_EQ(other.log, std::vector<std::string>{"second@1"});
    EXPECT_FALSE(scheduler.isScheduled(schedule_selector(Meddler::first), &meddler));
}

TEST(SchedulerTest, TimersAddedDuringAFrameStartInTheNextAndLastCallMayReschedule) {
    int frame = 0;
    Scheduler scheduler;
    Meddler meddler(&scheduler, &frame);
    // Repeat 0 makes this a one-shot, so it is on its last call when the action schedules the same
    // selector again.
    scheduler.scheduleSelector(schedule_selector(Meddler::first), &meddler, 0.0f, 0, 0.0f, false);
    meddler.action = [](Meddler* self) {
        // Inside the last call of a one-shot: a new timer for the same selector.
        self->m_scheduler->scheduleSelector(schedule_selector(Meddler::first), self, 0.0f, 0, 0.0f, false);
        self->m_scheduler->scheduleSelector(schedule_selector(Meddler::second), self, 0.0f, 0, 0.0f, false);
        self->action = nullptr;
    };
    // Frame 1 runs the original timer, frame 2 the two added in it, and frame 3 nothing, since
    // both were one-shots too.
    for (frame = 1; frame <= 3; ++frame) scheduler.update(0.25f);
    EXPECT_EQ(meddler.log, (std::vector<std::string>{"first@1", "first@2", "second@2"}));
}

TEST(SchedulerTest, FunctionTimersAreKeyedPerTarget) {
    int frame = 0;
    Scheduler scheduler;
    Probe a(&frame);
    Probe b(&frame);
    int calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &a, "k", 0.0f, kForever, 0.0f, false);
    scheduler.schedule([&](float) { calls += 10; }, &b, "k", 0.0f, kForever, 0.0f, false);
    scheduler.update(0.25f);
    scheduler.unschedule("k", &a);
    scheduler.update(0.25f);
    // 1 + 10 from the first update, then 10 from b alone: 21.
    EXPECT_EQ(calls, 21);
    EXPECT_FALSE(scheduler.isScheduled("k", &a));
    EXPECT_TRUE(scheduler.isScheduled("k", &b));
    scheduler.unscheduleAllForTarget(&b);
}

class Updater : public Ref {
public:
    Updater(std::vector<std::string>* log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void step(float) { m_log->push_back(m_name); }

private:
    std::vector<std::string>* m_log;
    std::string m_name;
};

TEST(SchedulerTest, UpdatesRunByPriorityThenTimersInSchedulingOrder) {
    std::vector<std::string> log;
    Scheduler scheduler;
    Updater late(&log, "update+5"), zeroA(&log, "update0a"), zeroB(&log, "update0b"), early(&log, "update-3");
    Updater timerA(&log, "timerA"), timerB(&log, "timerB");
    // Scheduled ahead of the updates, yet expected after them: updates and timers are two groups,
    // and scheduling order counts within a group of equal rank.
    scheduler.scheduleSelector(schedule_selector(Updater::step), &timerA, 0.0f, false);
    scheduler.scheduleUpdateForTarget(&late, schedule_selector(Updater::step), 5, false);
    scheduler.scheduleUpdateForTarget(&zeroA, schedule_selector(Updater::step), 0, false);
    scheduler.scheduleSelector(schedule_selector(Updater::step), &timerB, 0.0f, false);
    scheduler.scheduleUpdateForTarget(&zeroB, schedule_selector(Updater::step), 0, false);
    scheduler.scheduleUpdateForTarget(&early, schedule_selector(Updater::step), -3, false);
    scheduler.update(0.25f);
    EXPECT_EQ(log, (std::vector<std::string>{"update-3", "update0a", "update0b", "update+5", "timerA", "timerB"}));
}

TEST(SchedulerTest, PausedTargetKeepsTimersButNeitherRunsNorAccumulates) {
    int frame = 0;
    Scheduler scheduler;
    Probe probe(&frame);
    scheduler.scheduleSelector(schedule_selector(Probe::tick), &probe, 0.5f, kForever, 0.0f, true);
    for (frame = 1; frame <= 4; ++frame) scheduler.update(0.25f);
    EXPECT_TRUE(probe.calls.empty());
    scheduler.resumeTarget(&probe);
    // Frame 5 reaches 0.25 and frame 6 reaches 0.5. If the four paused frames had counted, the
    // call would have come on frame 5 with 1.25.
    for (; frame <= 6; ++frame) scheduler.update(0.25f);
    const std::vector<std::pair<int, float>> expected{{6, 0.5f}};
    EXPECT_EQ(probe.calls, expected);
    // Scheduling with paused = false does not resume a paused target.
    scheduler.pauseTarget(&probe);
    scheduler.scheduleSelector(schedule_selector(Probe::other), &probe, 0.0f, false);
    scheduler.update(0.25f);
    EXPECT_TRUE(probe.otherCalls.empty());
    scheduler.unscheduleAllForTarget(&probe);
    // Unscheduling everything also forgets the paused state, so the target no longer counts as
    // paused.
    EXPECT_FALSE(scheduler.isTargetPaused(&probe));
}

TEST(SchedulerTest, UnscheduleAllResetsTimeScale) {
    int frame = 0;
    Scheduler scheduler;
    Probe probe(&frame);
    scheduler.setTimeScale(2.0f);
    scheduler.scheduleSelector(schedule_selector(Probe::tick), &probe, 0.0f, false);
    scheduler.scheduleUpdateForTarget(&probe, schedule_selector(Probe::other), 0, false);
    scheduler.unscheduleAll();
    // Covers both kinds of registration: neither the timer on tick nor the update on other may
    // survive.
    scheduler.update(0.25f);
    EXPECT_TRUE(probe.calls.empty());
    EXPECT_TRUE(probe.otherCalls.empty());
    EXPECT_EQ(scheduler.getTimeScale(), 1.0f);
}

}  // namespace
