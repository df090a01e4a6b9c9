/*
 * Keeps the touches that are down and passes their events to the delegates. Begin, move and end of
 * one touch are wrapped into lists of one; the list calls create, move or drop the Touch objects
 * in m_touches, and dispatch offers them to the targeted handlers and the leftovers to the
 * standard ones. While m_dispatchDepth is above zero neither handler list changes its length:
 * additions wait in m_pending and removals set a dead flag, until the outermost dispatch ends and
 * applyPendingChanges runs.
 */
#include "engine/director/TouchDispatcher.h"

#include <algorithm>
#include <set>

#include "engine/base/Log.h"
#include "engine/director/Touch.h"
#include "engine/director/TouchDelegate.h"

namespace engine {

// Registration of one delegate. The delegate is not owned and may be destroyed once dead is set,
// so a dead handler's pointer is not followed.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    int priority = 0;
    bool targeted = false;
    bool swallows = false;
    bool dead = false;
    std::set<int> claimed;  // ids of the touches this targeted handler took
};

TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    // m_touches owns one reference to each touch; an end or cancel gives it up earlier.
    for (auto& entry : m_touches) entry.second->release();
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (findHandler(delegate)) {
        log("TouchDispatcher: the delegate is already registered");
        return;
    }
    auto handler = std::make_unique<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    handler->targeted = true;
    handler->swallows = swallowsTouches;
    if (m_dispatchDepth > 0) {
        m_pending.push_back(std::move(handler));
    } else {
        insertHandler(m_targeted, std::move(handler));
    }
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    if (findHandler(delegate)) {
        log("TouchDispatcher: the delegate is already registered");
        return;
    }
    auto handler = std::make_unique<Handler>();
    handler->delegate = delegate;
    handler->priority = priority;
    if (m_dispatchDepth > 0) {
        m_pending.push_back(std::move(handler));
    } else {
        insertHandler(m_standard, std::move(handler));
    }
}

void TouchDispatcher::insertHandler(std::vector<std::unique_ptr<Handler>>& list, std::unique_ptr<Handler> handler) {
    // In front of the handlers of the same priority: the newest is asked first.
    auto at = std::find_if(list.begin(), list.end(),
                           [&](const std::unique_ptr<Handler>& h) { return h->priority >= handler->priority; });
    // With priorities -1, 0, 0, 5 a new 0 lands at index 1, in front of both equals.
    list.insert(at, std::move(handler));
}

TouchDispatcher::Handler* TouchDispatcher::findHandler(const TouchDelegate* delegate) const {
    // Pending handlers count as registered, so adding a delegate twice in one dispatch is refused.
    // Dead ones do not, so a delegate removed in a dispatch can be added again before it ends.
    for (const auto* list : {&m_targeted, &m_standard, &m_pending}) {
        for (const auto& handler : *list) {
            if (handler->delegate == delegate && !handler->dead) return handler.get();
        }
    }
    return nullptr;
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    m_pending.erase(std::remove_if(m_pending.begin(), m_pending.end(),
                                   [&](const std::unique_ptr<Handler>& h) { return h->delegate == delegate; }),
                    m_pending.end());
    for (auto* list : {&m_targeted, &m_standard}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if ((*it)->delegate != delegate || (*it)->dead) continue;
            if (m_dispatchDepth > 0) {
                (*it)->dead = true;  // skipped for the rest of the dispatch
            } else {
                list->erase(it);
            }
            // A delegate has at most one live handler, and after the erase the iterator is no
            // longer valid.
            return;
        }
    }
}

void TouchDispatcher::removeAllDelegates() {
    m_pending.clear();
    if (m_dispatchDepth > 0) {
        for (auto* list : {&m_targeted, &m_standard}) {
            for (auto& handler : *list) handler->dead = true;
        }
    } else {
        m_targeted.clear();
        m_standard.clear();
    }
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    Handler* found = findHandler(delegate);
    if (!found || found->priority == priority) return;
    // Copied before removeDelegate, which may destroy what found points to. The copy carries the
    // ids already claimed.
    auto moved = std::make_unique<Handler>(*found);
    moved->priority = priority;
    removeDelegate(delegate);
    if (m_dispatchDepth > 0) {
        m_pending.push_back(std::move(moved));
    } else {
        // Read before the call, because std::move(moved) may empty the pointer before the other
        // argument is evaluated.
        const bool targeted = moved->targeted;
        insertHandler(targeted ? m_targeted : m_standard, std::move(moved));
    }
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const { return findHandler(delegate) != nullptr; }

void TouchDispatcher::touchBegan(int id, const Point& locationInView, const Point& location) {
    touchesBegan({TouchPoint{id, locationInView, location}});
}

void TouchDispatcher::touchMoved(int id, const Point& locationInView, const Point& location) {
    touchesMoved({TouchPoint{id, locationInView, location}});
}

void TouchDispatcher::touchEnded(int id, const Point& locationInView, const Point& location) {
    touchesEnded({TouchPoint{id, locationInView, location}});
}

void TouchDispatcher::touchesBegan(const std::vector<TouchPoint>& points) {
    // Nothing is recorded while dispatch is off, so later moves and the end of such a finger find
    // no touch and are ignored.
    if (!m_dispatchEvents) return;
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        if (m_touches.count(point.id)) {
            log("TouchDispatcher: touch %d is already down", point.id);
            continue;
        }
        Touch* touch = new Touch(point.id, point.locationInView, point.location);
        m_touches[point.id] = touch;
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    // A delegate may end or cancel one of these touches during its call, which releases the map's
    // reference; this extra one keeps the pointers valid until the list is delivered.
    for (Touch* touch : touches) touch->retain();
    dispatch(touches, Phase::Began);
    for (Touch* touch : touches) touch->release();
}

void TouchDispatcher::touchesMoved(const std::vector<TouchPoint>& points) {
    if (!m_dispatchEvents) return;
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        auto it = m_touches.find(point.id);
        // The first point counts when an id occurs twice: a second moveTo would overwrite the
        // previous location and change the delta.
        if (it == m_touches.end() || std::find(touches.begin(), touches.end(), it->second) != touches.end()) continue;
        it->second->moveTo(point.locationInView, point.location);
        touches.push_back(it->second);
    }
    if (touches.empty()) return;
    for (Touch* touch : touches) touch->retain();
    dispatch(touches, Phase::Moved);
    for (Touch* touch : touches) touch->release();
}

void TouchDispatcher::touchesEnded(const std::vector<TouchPoint>& points) {
    std::vector<Touch*> touches;
    for (const TouchPoint& point : points) {
        auto it = m_touches.find(point.id);
        if (it == m_touches.end()) continue;
        Touch* touch = it->second;
        // The id is free again while the end is delivered.
        m_touches.erase(it);
        touch->moveTo(point.locationInView, point.location);
        touches.push_back(touch);
    }
    if (touches.empty()) return;
    if (m_dispatchEvents) dispatch(touches, Phase::Ended);
    // This is the map's reference, taken over when the entry was erased. No extra retain is
    // needed, because nested calls no longer find the touch.
    for (Touch* touch : touches) touch->release();
}

void TouchDispatcher::touchCancelled(int id) {
    auto it = m_touches.find(id);
    if (it == m_touches.end()) return;
    Touch* touch = it->second;
    // Erased before the call-backs, so a delegate that calls cancelAllTouches in turn does not
    // cancel this touch twice.
    m_touches.erase(it);
    if (m_dispatchEvents) dispatch({touch}, Phase::Cancelled);
    touch->release();
}

bool TouchDispatcher::isTouchDown(int id) const { return m_touches.count(id) != 0; }

void TouchDispatcher::cancelAllTouches() {
    // Copied first because touchCancelled erases from m_touches; an id that a delegate has ended
    // meanwhile is ignored there.
    std::vector<int> ids;
    for (const auto& entry : m_touches) ids.push_back(entry.first);
    for (int id : ids) touchCancelled(id);
}

// Targeted handlers see the touches one by one, then the standard ones get the leftovers in one
// list. If touches 1 and 2 begin together and a swallowing handler claims 1, each standard
// delegate is called once with just 2.
void TouchDispatcher::dispatch(const std::vector<Touch*>& touches, Phase phase) {
    ++m_dispatchDepth;
    std::vector<Touch*> notSwallowed;
    for (Touch* touch : touches) {
        const int id = touch->getID();
        bool swallowed = false;
        for (size_t i = 0, count = m_targeted.size(); i < count; ++i) {
            Handler& handler = *m_targeted[i];
            if (handler.dead) continue;
            bool claimed = false;
            if (phase == Phase::Began) {
                claimed = handler.delegate->ccTouchBegan(touch);
                // The delegate may have removed itself in the call, and then no claim is kept;
                // returning true still swallows this begin if the handler swallows.
                if (claimed && !handler.dead) handler.claimed.insert(id);
            } else if (handler.claimed.count(id)) {
                claimed = true;
                if (phase == Phase::Moved) {
                    handler.delegate->ccTouchMoved(touch);
                } else {
                    // Erased before the call: the id is free again by now, and a new touch begun
                    // with it inside the call may be claimed by the same handler.
                    handler.claimed.erase(id);
                    if (phase == Phase::Ended) {
                        handler.delegate->ccTouchEnded(touch);
                    } else {
                        handler.delegate->ccTouchCancelled(touch);
                    }
                }
            }
            // A claim without swallowing lets the later handlers have the touch too.
            if (claimed && handler.swallows) {
                swallowed = true;
                break;
            }
        }
        if (!swallowed) notSwallowed.push_back(touch);
    }

    if (!notSwallowed.empty()) {
        for (size_t i = 0, count = m_standard.size(); i < count; ++i) {
            Handler& handler = *m_standard[i];
            if (handler.dead) continue;
            switch (phase) {
            case Phase::Began: handler.delegate->ccTouchesBegan(notSwallowed); break;
            case Phase::Moved: handler.delegate->ccTouchesMoved(notSwallowed); break;
            case Phase::Ended: handler.delegate->ccTouchesEnded(notSwallowed); break;
            case Phase::Cancelled: handler.delegate->ccTouchesCancelled(notSwallowed); break;
            }
        }
    }

    // Nested dispatches leave the changes to the outermost one, whose loops still rely on the list
    // lengths.
    if (--m_dispatchDepth == 0) applyPendingChanges();
}

void TouchDispatcher::applyPendingChanges() {
    for (auto* list : {&m_targeted, &m_standard}) {
        list->erase(
            std::remove_if(list->begin(), list->end(), [](const std::unique_ptr<Handler>& h) { return h->dead; }),
            list->end());
    }
    std::vector<std::unique_ptr<Handler>> pending;
    pending.swap(m_pending);
    // Taken in the order they were added, so of two with equal priority the later one ends up in
    // front, as it would outside a dispatch.
    for (auto& handler : pending) {
        const bool targeted = handler->targeted;
        insertHandler(targeted ? m_targeted : m_standard, std::move(handler));
    }
}

}  // namespace engine
