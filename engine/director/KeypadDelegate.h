#pragma once

namespace engine {

// Receiver of the device keys (the back key and the menu key).
// A delegate leaves the keypad dispatcher when it is destroyed.
class KeypadDelegate {
public:
    virtual ~KeypadDelegate();

    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}

protected:
    KeypadDelegate() = default;
};

}  // namespace engine
