#pragma once

#include "engine/director/KeypadDelegate.h"
#include "engine/director/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

// A full-window node that can take touches and the device keys.
//
// With touch enabled, the layer registers with the touch dispatcher when it
// enters (before its children enter, so children at the same priority are
// asked first) and unregisters when it exits. The default registration is a
// standard delegate (TouchMode::AllAtOnce) or a swallowing targeted delegate
// (TouchMode::OneByOne) at the touch priority; a layer overrides
// registerWithTouchDispatcher() to register otherwise.
//
// With the keypad enabled it gets keyBackClicked() while running.
class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    static Layer* create();
    ~Layer() override;

    bool init() override;
    std::string getClassName() const override { return "Layer"; }

    void onEnter() override;
    void onExit() override;

    virtual void registerWithTouchDispatcher();

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    // Re-registers when the layer is registered.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

protected:
    Layer();

private:
    bool m_touchEnabled = false;
    int m_touchPriority = 0;
    TouchMode m_touchMode = TouchMode::AllAtOnce;
    bool m_keypadEnabled = false;
};

}  // namespace engine
