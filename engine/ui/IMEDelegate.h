#pragma once

#include <string>

namespace engine {

// Receiver of the platform keyboard's input. At most one delegate is attached
// to the IMEDispatcher at a time; only that one gets the typed text.
//
// A delegate leaves the dispatcher when it is destroyed (without call-backs).
class IMEDelegate {
public:
    virtual ~IMEDelegate();

    // Opens the keyboard for this delegate; false when it or the delegate
    // attached now refuses.
    virtual bool attachWithIME();
    // Closes it; false when not attached or refused.
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

    // Asked and told by the dispatcher.
    virtual bool canAttachWithIME() { return true; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return true; }
    virtual void didDetachWithIME() {}

    // Typed text (UTF-8; "\n" is the keyboard's enter key) and the backspace key.
    virtual void insertText(const std::string& text) = 0;
    virtual void deleteBackward() = 0;
    // What the delegate holds (a password field gives it too: the keyboard
    // needs it; callers must not print it).
    virtual std::string getContentText() const = 0;

protected:
    IMEDelegate() = default;
};

}  // namespace engine
