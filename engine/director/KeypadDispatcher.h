#pragma once

#include <vector>

namespace engine {

class KeypadDelegate;

// Sends a key press to every registered delegate in registration order.
// Delegates added during a dispatch wait for the next key; a delegate removed
// during a dispatch is not called again in it.
class KeypadDispatcher {
public:
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;

    void dispatchBackClicked();
    void dispatchMenuClicked();

private:
    void dispatch(void (KeypadDelegate::*key)());

    std::vector<KeypadDelegate*> m_delegates;
    int m_dispatchDepth = 0;
    bool m_hasRemoved = false;
};

}  // namespace engine
