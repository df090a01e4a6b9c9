/*
 * Calls selectors and functions on their targets, some in each frame and some after an interval.
 * The schedule calls fill two lists, m_updates and m_timers, and update walks first the one and
 * then the other, skipping paused targets. Removal during a frame just sets a dead flag, since
 * update still holds indexes and references into the lists; tidy erases the dead entries when the
 * frame ends, or at once outside a frame. Lookups skip dead entries, so a target can be scheduled
 * again before they are erased.
 */
#include "engine/director/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace engine {

// One scheduled call, either a member function or a keyed function. The selector is null exactly
// for the second kind, and fire and findTimer tell them apart by that.
struct Scheduler::Timer {
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;  // or, for function timers, the key
    std::string key;
    Callback callback;
    float interval = 0.0f;
    unsigned int repeat = kRepeatForever;
    float delay = 0.0f;
    // While set, elapsed is measured against delay rather than interval.
    bool waitingForDelay = false;
    float elapsed = 0.0f;
    unsigned int timesExecuted = 0;
    bool dead = false;

    void fire(float dt) {
        if (selector) {
            (target->*selector)(dt);
        } else {
            callback(dt);
        }
    }
};

// A target has at most one entry that is not dead; scheduleUpdateForTarget sees to it.
struct Scheduler::UpdateEntry {
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
    int priority = 0;
    bool dead = false;
};

Scheduler::Scheduler() = default;
// Defined here, where Timer and UpdateEntry are complete types, as unique_ptr needs to delete
// them.
Scheduler::~Scheduler() = default;

void Scheduler::update(float dt) {
    // Scaled once per frame, so a time scale set by one of the calls below takes effect in the
    // next frame.
    dt *= m_timeScale;
    m_updating = true;

    // Entries added from here on wait for the next frame.
    const size_t updateCount = m_updates.size();
    for (size_t i = 0; i < updateCount; ++i) {
        // The reference stays valid when a call adds entries: the vector may reallocate, but the
        // entry itself lives on the heap.
        UpdateEntry& entry = *m_updates[i];
        if (entry.dead || m_pausedTargets.count(entry.target)) continue;
        (entry.target->*entry.selector)(dt);
    }

    const size_t timerCount = m_timers.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer& timer = *m_timers[i];
        // Skipped before elapsed grows, so time spent paused counts toward neither delay nor
        // interval.
        if (timer.dead || m_pausedTargets.count(timer.target)) continue;

        timer.elapsed += dt;
        const float due = timer.waitingForDelay ? timer.delay : timer.interval;
        // With interval 1 and frames of 0.4, elapsed goes 0.4, 0.8, 1.2: the third frame fires
        // with 1.2 and counting restarts at 0, not at 0.2. An interval of 0 fires in each frame.
        if (timer.elapsed < due) continue;

        const float firedWith = timer.elapsed;
        timer.elapsed = 0.0f;
        timer.waitingForDelay = false;
        ++timer.timesExecuted;
        // Before the last call the timer is already gone, so that call can
        // schedule the selector anew. Dead timers live on until the frame
        // ends, so the call runs on intact state.
        if (timer.repeat != kRepeatForever && timer.timesExecuted > timer.repeat) {
            // With repeat 2 this is reached on the third call, when timesExecuted is 3.
            timer.dead = true;
            m_needsTidy = true;
        }
        timer.fire(firedWith);
    }

    m_updating = false;
    if (m_needsTidy) tidy();
}

Scheduler::Timer* Scheduler::findTimer(Ref* target, SEL_SCHEDULE selector, const std::string& key) const {
    for (const auto& timer : m_timers) {
        if (timer->dead || timer->target != target) continue;
        // A null selector asks for a function timer by its key; the key is ignored when a selector
        // is given.
        if (selector ? timer->selector == selector : (!timer->selector && timer->key == key)) {
            return timer.get();
        }
    }
    return nullptr;
}

void Scheduler::addTimer(std::unique_ptr<Timer> timer, bool paused) {
    // Paused is a state of the whole target, so this also halts its other timers and its update.
    if (paused) m_pausedTargets.insert(timer->target);
    // Without a delay the first call waits for one interval instead. Delay 2 with interval 0.5
    // gives calls at about 2, 2.5 and 3.
    timer->waitingForDelay = timer->delay > 0.0f;
    m_timers.push_back(std::move(timer));
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat, float delay,
                                 bool paused) {
    if (!selector || !target) {
        log("Scheduler: scheduleSelector without a selector or a target");
        return;
    }
    if (Timer* existing = findTimer(target, selector, std::string())) {
        existing->interval = interval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->selector = selector;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    addTimer(std::move(timer), paused);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::schedule(const Callback& callback, Ref* target, const std::string& key, float interval,
                         unsigned int repeat, float delay, bool paused) {
    if (!callback || !target) {
        log("Scheduler: schedule without a callback or a target");
        return;
    }
    if (Timer* existing = findTimer(target, nullptr, key)) {
        existing->interval = interval;
        return;
    }
    auto timer = std::make_unique<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = callback;
    timer->interval = interval;
    timer->repeat = repeat;
    timer->delay = delay;
    addTimer(std::move(timer), paused);
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    if (!selector) return;
    if (Timer* timer = findTimer(target, selector, std::string())) {
        timer->dead = true;
        m_needsTidy = true;
    }
    if (!m_updating && m_needsTidy) tidy();
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    if (Timer* timer = findTimer(target, nullptr, key)) {
        timer->dead = true;
        m_needsTidy = true;
    }
    if (!m_updating && m_needsTidy) tidy();
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, Ref* target) const {
    return selector && findTimer(target, selector, std::string()) != nullptr;
}

bool Scheduler::isScheduled(const std::string& key, Ref* target) const {
    return findTimer(target, nullptr, key) != nullptr;
}

void Scheduler::scheduleUpdateForTarget(Ref* target, SEL_SCHEDULE selector, int priority, bool paused) {
    if (!target || !selector) return;
    for (const auto& entry : m_updates) {
        if (!entry->dead && entry->target == target) return;
    }
    if (paused) m_pausedTargets.insert(target);

    auto entry = std::make_unique<UpdateEntry>();
    entry->target = target;
    entry->selector = selector;
    entry->priority = priority;
    // After every entry of the same or a lower priority. During a frame the
    // entries behind the insertion point move, so new ones go to the end and
    // are sorted in after the frame.
    if (m_updating) {
        m_updates.push_back(std::move(entry));
        m_needsTidy = true;  // the tidy-up sorts them in
        return;
    }
    // With priorities 0, 0, 5 a new 0 goes to index 2, behind its equals.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                               [](int p, const std::unique_ptr<UpdateEntry>& e) { return p < e->priority; });
    m_updates.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdateForTarget(Ref* target) {
    for (auto& entry : m_updates) {
        if (!entry->dead && entry->target == target) {
            entry->dead = true;
            m_needsTidy = true;
        }
    }
    if (!m_updating && m_needsTidy) tidy();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    if (!target) return;
    for (auto& timer : m_timers) {
        if (timer->target == target && !timer->dead) {
            timer->dead = true;
            m_needsTidy = true;
        }
    }
    m_pausedTargets.erase(target);
    // Also runs the tidy-up for the timers marked above when no frame is in progress.
    unscheduleUpdateForTarget(target);
}

void Scheduler::unscheduleAll() {
    for (auto& timer : m_timers) timer->dead = true;
    for (auto& entry : m_updates) entry->dead = true;
    m_needsTidy = true;
    m_pausedTargets.clear();
    m_timeScale = 1.0f;
    if (!m_updating) tidy();
}

void Scheduler::pauseTarget(Ref* target) {
    if (target) m_pausedTargets.insert(target);
}

void Scheduler::resumeTarget(Ref* target) { m_pausedTargets.erase(target); }

bool Scheduler::isTargetPaused(Ref* target) const { return m_pausedTargets.count(target) != 0; }

void Scheduler::tidy() {
    m_needsTidy = false;
    // Dead timers are moved out first: destroying a callback may release
    // objects whose destructors call back into the scheduler.
    std::vector<std::unique_ptr<Timer>> deadTimers;
    auto liveEnd = std::stable_partition(m_timers.begin(), m_timers.end(),
                                         [](const std::unique_ptr<Timer>& t) { return !t->dead; });
    std::move(liveEnd, m_timers.end(), std::back_inserter(deadTimers));
    // The dead timers themselves are destroyed when deadTimers goes out of scope, with both lists
    // already in order.
    m_timers.erase(liveEnd, m_timers.end());

    m_updates.erase(std::remove_if(m_updates.begin(), m_updates.end(),
                                   [](const std::unique_ptr<UpdateEntry>& e) { return e->dead; }),
                    m_updates.end());
    // Needed for entries appended during a frame; being stable, the sort leaves equal priorities
    // in the order they were scheduled.
    std::stable_sort(m_updates.begin(), m_updates.end(),
                     [](const std::unique_ptr<UpdateEntry>& l, const std::unique_ptr<UpdateEntry>& r) {
                         return l->priority < r->priority;
                     });
}

}  // namespace engine
