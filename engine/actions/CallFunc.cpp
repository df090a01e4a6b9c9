/*
 * Runs a stored callback, either a selector on a retained object or a function, when the action is
 * stepped.
 */
#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(Ref* selectorTarget, SEL_CallFunc selector) {
    CallFunc* action = new CallFunc();
    action->m_selectorTarget = selectorTarget;
    action->m_selector = selector;
    action->autorelease();
    return action;
}

// Objects that the function captures by plain pointer are not retained.
CallFunc* CallFunc::create(const Function& function) {
    CallFunc* action = new CallFunc();
    action->m_function = function;
    action->autorelease();
    return action;
}

void CallFunc::update(float /*t*/) { execute(); }

// The selector pair wins over the function; with neither set, nothing happens.
void CallFunc::execute() {
    if (m_selectorTarget && m_selector) {
        (m_selectorTarget.get()->*m_selector)();
    } else if (m_function) {
        m_function();
    }
}

// Returns a separate action that also retains the selector's target.
ActionInstant* CallFunc::reverse() {
    CallFunc* copy = new CallFunc();
    copy->m_selectorTarget = m_selectorTarget;
    copy->m_selector = m_selector;
    copy->m_function = m_function;
    copy->autorelease();
    return copy;
}

}  // namespace engine
