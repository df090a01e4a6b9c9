#pragma once

#include <list>

class TdListener;

// A unit that others listen to (projectiles to their target). Listeners are
// not owned; each is told DeAttach when it is let go, and all of them when
// the source goes.
class TdListenSrc {
public:
    virtual ~TdListenSrc();

    virtual void AddListener(TdListener* listener);
    // The first entry equal to the listener.
    virtual void DelListener(TdListener* listener);
    virtual void ClearListener();

    const std::list<TdListener*>& getListeners() const { return m_listeners; }

private:
    std::list<TdListener*> m_listeners;
};
