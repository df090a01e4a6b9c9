/*
 * Holds the action of a menu button and runs it on activation. An action is either a target with a
 * selector or a callback; setting one kind clears the other, so activate() has a single thing to
 * call. The selected and enabled flags are plain state here, and only the enabled flag decides
 * whether activation goes through.
 */
#include "engine/nodes/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create() { return create(nullptr, nullptr); }

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    MenuItem* item = new MenuItem();
    if (!item->initWithTarget(target, selector)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItem* MenuItem::create(const Callback& callback) {
    MenuItem* item = new MenuItem();
    if (!item->initWithCallback(callback)) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::init() { return initWithTarget(nullptr, nullptr); }

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    m_anchorPoint = Point(0.5f, 0.5f);
    m_enabled = true;
    m_selected = false;
    setTarget(target, selector);
    return true;
}

bool MenuItem::initWithCallback(const Callback& callback) {
    if (!initWithTarget(nullptr, nullptr)) return false;
    // Has to come after initWithTarget(), which clears the callback through setTarget().
    m_callback = callback;
    return true;
}

void MenuItem::activate() {
    if (!m_enabled) return;
    // The handler may remove the item (and its menu) from the tree.
    RefPtr<MenuItem> self(this);
    // Both target and selector are needed; with neither these nor a callback, activation does
    // nothing.
    if (m_target && m_selector) {
        (m_target->*m_selector)(this);
    } else if (m_callback) {
        m_callback(this);
    }
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) { m_enabled = enabled; }

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    m_target = target;
    m_selector = selector;
    m_callback = nullptr;
}

void MenuItem::setCallback(const Callback& callback) {
    m_target = nullptr;
    m_selector = nullptr;
    m_callback = callback;
}

Rect MenuItem::rect() const {
    // Steps back from the anchor to the lower corner: position (100, 50), size 40x20 and a middle
    // anchor give origin (80, 40).
    return Rect(m_position.x - m_contentSize.width * m_anchorPoint.x,
                m_position.y - m_contentSize.height * m_anchorPoint.y, m_contentSize.width, m_contentSize.height);
}

}  // namespace engine
