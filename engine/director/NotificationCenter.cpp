/*
 * Delivers named notifications synchronously to the registered observers, in the order they were
 * added. Records are shared pointers: a post walks a copy of the list, and a removal sets a flag
 * that the copy sees too. compact() then erases flagged records, but not before the outermost post
 * has finished.
 */
#include "engine/director/NotificationCenter.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

// Targets and objects are not retained, so a target has to be removed before it is destroyed.
struct NotificationCenter::Observer {
    Ref* target = nullptr;
    SEL_CallFuncO selector = nullptr;
    std::string name;
    Ref* object = nullptr;
    bool removed = false;
};

NotificationCenter* NotificationCenter::getInstance() {
    // Left undestroyed, so code that runs at exit can still remove its observers.
    static NotificationCenter* center = new NotificationCenter();
    return center;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object) {
    if (!target || !selector) return;
    for (const auto& observer : m_observers) {
        // Target and name alone decide what is a duplicate; a second registration with another
        // selector or object is ignored, not merged.
        if (!observer->removed && observer->target == target && observer->name == name) return;
    }
    auto observer = std::make_shared<Observer>();
    observer->target = target;
    observer->selector = selector;
    observer->name = name;
    observer->object = object;
    m_observers.push_back(std::move(observer));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto& observer : m_observers) {
        if (!observer->removed && observer->target == target && observer->name == name) {
            observer->removed = true;
            break;
        }
    }
    compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int count = 0;
    for (auto& observer : m_observers) {
        if (!observer->removed && observer->target == target) {
            observer->removed = true;
            ++count;
        }
    }
    compact();
    return count;
}

void NotificationCenter::removeAll() {
    for (auto& observer : m_observers) observer->removed = true;
    compact();
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    // Observers added during the post are not in this copy; removed ones
    // carry the flag and are skipped.
    const std::vector<std::shared_ptr<Observer>> observers = m_observers;
    ++m_postDepth;
    for (const auto& observer : observers) {
        if (observer->removed || observer->name != name) continue;
        // An observer with an object hears only posts that carry it; one without hears all posts
        // of the name.
        if (observer->object && observer->object != object) continue;
        (observer->target->*observer->selector)(object);
    }
    --m_postDepth;
    compact();
}

size_t NotificationCenter::observerCount() const {
    return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                             [](const std::shared_ptr<Observer>& o) { return !o->removed; }));
}

void NotificationCenter::compact() {
    // Inside nested posts this does nothing; the call after the depth returns to 0 does the work.
    if (m_postDepth > 0) return;
    m_observers.erase(std::remove_if(m_observers.begin(), m_observers.end(),
                                     [](const std::shared_ptr<Observer>& o) { return o->removed; }),
                      m_observers.end());
}

}  // namespace engine
