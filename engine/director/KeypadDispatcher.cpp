/*
 * Calls one key method on the registered delegates through a plain pointer list, which takes no
 * ownership. While a dispatch runs, removal only blanks the entry, so the indexes of the loop stay
 * valid. The outermost dispatch squeezes the blanks out when it ends.
 */
#include "engine/director/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/director/KeypadDelegate.h"

namespace engine {

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    // A removed delegate's blank does not count here, so it can register again during the same
    // dispatch and lands at the end.
    if (isRegistered(delegate)) {
        log("KeypadDispatcher: the delegate is already registered");
        return;
    }
    m_delegates.push_back(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    auto it = std::find(m_delegates.begin(), m_delegates.end(), delegate);
    if (it == m_delegates.end() || !delegate) return;
    if (m_dispatchDepth > 0) {
        *it = nullptr;  // dropped once the dispatch is over
        m_hasRemoved = true;
    } else {
        m_delegates.erase(it);
    }
}

void KeypadDispatcher::removeAllDelegates() {
    if (m_dispatchDepth > 0) {
        std::fill(m_delegates.begin(), m_delegates.end(), nullptr);
        m_hasRemoved = true;
    } else {
        m_delegates.clear();
    }
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return delegate && std::find(m_delegates.begin(), m_delegates.end(), delegate) != m_delegates.end();
}

void KeypadDispatcher::dispatchBackClicked() { dispatch(&KeypadDelegate::keyBackClicked); }

void KeypadDispatcher::dispatchMenuClicked() { dispatch(&KeypadDelegate::keyMenuClicked); }

void KeypadDispatcher::dispatch(void (KeypadDelegate::*key)()) {
    // A depth, not a flag, because a key method may trigger another dispatch; blanks must stay
    // until the outer loop is done.
    ++m_dispatchDepth;
    // Delegates added during the dispatch sit behind this count.
    const size_t count = m_delegates.size();
    for (size_t i = 0; i < count; ++i) {
        // Read afresh on each turn, since an earlier delegate may have removed this one.
        if (KeypadDelegate* delegate = m_delegates[i]) (delegate->*key)();
    }
    if (--m_dispatchDepth == 0 && m_hasRemoved) {
        m_delegates.erase(std::remove(m_delegates.begin(), m_delegates.end(), nullptr), m_delegates.end());
        m_hasRemoved = false;
    }
}

}  // namespace engine
