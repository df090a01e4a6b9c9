#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/director/Selectors.h"

namespace engine {

class Ref;

// Named messages from one object to any number of observers.
//
// An observer is a target, a selector and a name, optionally with an object:
// then only posts carrying that object reach it. Observers are called in the
// order they were added. Observers added during a post are not called by it;
// an observer removed during a post (also by itself) is not called again.
// Targets are not retained.
class NotificationCenter {
public:
    static NotificationCenter* getInstance();

    // Adding the same target and name again changes nothing.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Returns how many observers were removed.
    int removeAllObservers(Ref* target);
    void removeAll();

    // Calls every matching observer with the posted object.
    void postNotification(const std::string& name, Ref* object = nullptr);

    size_t observerCount() const;

private:
    struct Observer;

    NotificationCenter() = default;
    void compact();

    std::vector<std::shared_ptr<Observer>> m_observers;
    int m_postDepth = 0;
};

}  // namespace engine
