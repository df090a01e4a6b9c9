#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/director/Selectors.h"

namespace engine {

// Runs timed call-backs once per frame from Director::mainLoop.
//
// Timer rules:
// - a timer fires at most once per frame; the dt it receives is the time
//   accumulated since it last fired (or since it was scheduled), and the
//   remainder beyond the interval is dropped when it fires;
// - with a delay, the first call comes once the delay has passed, later
//   calls every interval; `repeat` counts the calls after the first, so a
//   timer with repeat n fires n + 1 times (kRepeatForever never stops);
// - scheduling a selector that is already scheduled on the target only
//   changes its interval: its elapsed time, repeat and delay stay;
// - the time scale multiplies every dt (selectors, updates and actions);
// - timers and updates added during a frame first run in the next frame; one
//   removed during a frame (also from inside its own call) is not called
//   again, not even later in the same frame.
//
// Order in a frame: per-frame updates by priority (lower first, equal
// priorities in scheduling order), then the timers in scheduling order.
// Targets are not retained: a target must unschedule itself before it goes
// (Node does so in its destructor).
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;

    static constexpr unsigned int kRepeatForever = UINT_MAX - 1;
    // Priority of the engine's own updates (the action manager), ahead of all.
    static constexpr int kPrioritySystem = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void setTimeScale(float scale) { m_timeScale = scale; }
    float getTimeScale() const { return m_timeScale; }

    // Advances every timer by dt (multiplied by the time scale).
    void update(float dt);

    // A paused target keeps its timers and updates but is not called. The
    // flag given with a schedule call pauses the target when true; false
    // leaves the target's current state alone.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                          bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, Ref* target) const;

    // The same for a function, named by key per target.
    void schedule(const Callback& callback, Ref* target, const std::string& key, float interval, unsigned int repeat,
                  float delay, bool paused);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, Ref* target) const;

    // Calls selector(dt) on target every frame. Scheduling it again changes
    // nothing. Node uses its virtual update through this.
    void scheduleUpdateForTarget(Ref* target, SEL_SCHEDULE selector, int priority, bool paused);
    void unscheduleUpdateForTarget(Ref* target);

    // Timers and update of the target; also forgets its paused state.
    void unscheduleAllForTarget(Ref* target);
    // Everything, including the system updates; time scale back to 1.
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(Ref* target) const;

private:
    struct Timer;
    struct UpdateEntry;

    Timer* findTimer(Ref* target, SEL_SCHEDULE selector, const std::string& key) const;
    void addTimer(std::unique_ptr<Timer> timer, bool paused);
    void tidy();

    std::vector<std::unique_ptr<Timer>> m_timers;
    std::vector<std::unique_ptr<UpdateEntry>> m_updates;
    std::unordered_set<Ref*> m_pausedTargets;
    float m_timeScale = 1.0f;
    bool m_updating = false;
    bool m_needsTidy = false;
};

}  // namespace engine
