#include "game/battle/enemies/TdListenSrc.h"

#include <algorithm>

#include "game/battle/enemies/TdListener.h"

TdListenSrc::~TdListenSrc() { ClearListener(); }

void TdListenSrc::AddListener(TdListener* listener) {
    if (!listener) return;
    m_listeners.push_back(listener);
    listener->Attach(this);
}

void TdListenSrc::DelListener(TdListener* listener) {
    const auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end()) return;
    m_listeners.erase(found);
    listener->DeAttach();
}

void TdListenSrc::ClearListener() {
    // A listener told to go may let go of another one meanwhile: take the
    // list first.
    std::list<TdListener*> listeners;
    listeners.swap(m_listeners);
    for (TdListener* listener : listeners) listener->DeAttach();
}
