#pragma once

#include <functional>
#include <string>

#include "engine/director/Selectors.h"
#include "engine/scene/Node.h"

namespace engine {

// A button of a Menu. The menu selects it while a finger is on it and
// activates it when the finger lifts on it; activation calls the selector on
// its target (not retained: usually the layer that owns the menu) or the
// callback, with the item as sender. A disabled item takes no touches and
// does not activate. Subclasses override selected/unselected/activate to
// change how the item looks or reacts.
class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    static MenuItem* create(const Callback& callback);

    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    bool initWithCallback(const Callback& callback);

    std::string getClassName() const override { return "MenuItem"; }

    virtual void activate();
    virtual void selected();
    virtual void unselected();
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    bool isSelected() const { return m_selected; }

    // Replaces the callback and the target selector.
    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(const Callback& callback);
    Ref* getTarget() const { return m_target; }

    // The item's rectangle in its parent's space, without scale or rotation.
    Rect rect() const;

protected:
    MenuItem() = default;

    Ref* m_target = nullptr;
    SEL_MenuHandler m_selector = nullptr;
    Callback m_callback;
    bool m_enabled = true;
    bool m_selected = false;
};

}  // namespace engine
