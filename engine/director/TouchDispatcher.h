#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace engine {

class Touch;
class TouchDelegate;

// Hands touches to the registered delegates.
//
// Order: targeted delegates before standard ones; within each kind lower
// priority values first; at equal priority the delegate registered last is
// asked first. A targeted delegate that claims a touch in ccTouchBegan gets
// its moves, end or cancel; when it swallows, no later delegate (targeted or
// standard) sees that touch at all. Standard delegates get every touch not
// swallowed, each event as one list: a touch of its own, or the touches that
// one event carried together (fingers that went down or moved at once).
//
// Changes during a dispatch: delegates added (or whose priority changes)
// take their place after the dispatch; a delegate removed during a dispatch
// is not called again in it (it may be gone).
class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    // A delegate already registered (of either kind) is refused (logged).
    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    void setPriority(int priority, TouchDelegate* delegate);
    bool isRegistered(const TouchDelegate* delegate) const;

    // While disabled, touches are dropped.
    void setDispatchEvents(bool enabled) { m_dispatchEvents = enabled; }
    bool isDispatchEvents() const { return m_dispatchEvents; }

    // Touch events in design points: the location in view (y down) and the
    // location (y up). Director::injectTouch* converts from window pixels.
    // A begin with an id already down, or a move/end/cancel with an id that
    // is not down, is ignored.
    void touchBegan(int id, const Point& locationInView, const Point& location);
    void touchMoved(int id, const Point& locationInView, const Point& location);
    void touchEnded(int id, const Point& locationInView, const Point& location);
    void touchCancelled(int id);
    // One event carrying several touches, each handled as above.
    struct TouchPoint {
        int id;
        Point locationInView;
        Point location;
    };
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    bool isTouchDown(int id) const;
    // Cancels every touch that is down (sent to its delegates).
    void cancelAllTouches();

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;

    void dispatch(const std::vector<Touch*>& touches, Phase phase);
    void insertHandler(std::vector<std::unique_ptr<Handler>>& list, std::unique_ptr<Handler> handler);
    Handler* findHandler(const TouchDelegate* delegate) const;
    void applyPendingChanges();

    std::vector<std::unique_ptr<Handler>> m_targeted;
    std::vector<std::unique_ptr<Handler>> m_standard;
    std::vector<std::unique_ptr<Handler>> m_pending;
    std::map<int, Touch*> m_touches;
    int m_dispatchDepth = 0;
    bool m_dispatchEvents = true;
};

}  // namespace engine
