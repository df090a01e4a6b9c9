#pragma once

#include <string>

namespace engine {

class IMEDelegate;

// The platform keyboard's way in: text typed on it reaches the one attached
// delegate (the focused edit box or text field). The keyboard counts as shown
// while a delegate is attached.
//
// Nothing here logs the text that passes through.
class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    // Attaching another delegate first detaches the current one (which may
    // refuse, and then nothing changes). Attaching the attached one is true.
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    // Forgets the delegate without call-backs (it is going away).
    void removeDelegate(IMEDelegate* delegate);

    IMEDelegate* getAttachedDelegate() const { return m_attached; }
    bool hasAttachedDelegate() const { return m_attached != nullptr; }
    bool isKeyboardShown() const { return m_attached != nullptr; }

    // False when no delegate is attached (the input is dropped).
    bool dispatchInsertText(const std::string& text);
    bool dispatchDeleteBackward();
    // Content of the attached delegate, empty when none.
    std::string getContentText() const;

    // Detaches the attached delegate, if any (with call-backs). For tests.
    void reset();

private:
    IMEDispatcher() = default;

    IMEDelegate* m_attached = nullptr;
};

}  // namespace engine
